/*
 * Turns the side names of level files into directions and builds the objects that hang on a tile's
 * face. A name becomes a Side, a Side becomes a unit vector and a rotation, and BuildArm uses both
 * to place an arm, its bend and its line start in one common group. Child, AddMesh and AddSprite
 * do the object work below that. Nothing is kept between calls: each function works on the group,
 * list or sink it is given.
 */
#include "content/FaceParts.h"

#include <cmath>
#include <set>

#include "content/Geometry.h"
#include "content/MeshBuilder.h"
#include "engine/Resources.h"
#include "game/networks/ConnectorLineBend.h"
#include "game/networks/ConnectorLineStart.h"
#include "game/networks/ConnectorWaterfall.h"
#include "game/symbols/SymbolConnectorRynna.h"
#include "game/symbols/SymbolConnectorScript.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

namespace {

// Read in both directions, by name and by value. The order here is also the order in which error
// messages list the sides.
constexpr EnumName<Side> kSideNames[] = {
    {"UP", Side::UP},
    {"DOWN", Side::DOWN},
    {"RIGHT", Side::RIGHT},
    {"LEFT", Side::LEFT},
};

// Negative z points out of the block, so the face lies on the minus side of the tile's centre.
constexpr float kFaceZ = -kTileFace;

}  // namespace

std::string SideName(Side s) {
  return std::string(EnumToName(s, kSideNames));
}

std::string SideNameList() {
  return EnumNameList(kSideNames);
}

bool ParseSide(const std::string& name, Side& out) {
  return ParseEnumName(name, kSideNames, out);
}

// Unit length, so callers scale it to a distance. The return after the switch serves a value
// outside the four members and gives the same vector as RIGHT.
Vector3 SideVector(Side s) {
  switch (s) {
    case Side::UP:
      return {0, 1, 0};
    case Side::DOWN:
      return {0, -1, 0};
    case Side::RIGHT:
      return {1, 0, 0};
    case Side::LEFT:
      return {-1, 0, 0};
  }
  return {1, 0, 0};
}

// The larger of |x| and |y| decides and z is ignored. A tie goes to x: (1, 1) and the zero vector
// give RIGHT, (-1, 1) gives LEFT.
Side SideOf(Vector3 d) {
  if (std::fabs(d.x) >= std::fabs(d.y)) return d.x >= 0 ? Side::RIGHT : Side::LEFT;
  return d.y >= 0 ? Side::UP : Side::DOWN;
}

Quaternion RightAlong(Side s) {
  const Vector3 forward = Vector3::forward();
  // The cross product gives the up vector that makes right come out along the side. For RIGHT it
  // is (0, 0, 1) x (1, 0, 0) = (0, 1, 0); for UP it is (-1, 0, 0), a quarter turn.
  return Quaternion::LookRotation(forward, Vector3::Cross(forward, SideVector(s)));
}

// Also false when the value is no array. True does not mean faultless: bad entries are reported
// and skipped, the rest are still appended, and `out` is not cleared first.
bool ReadSides(const json& settings, const char* key, std::vector<Side>& out, ErrorSink& errors) {
  const auto it = settings.find(key);
  if (it == settings.end()) return false;
  if (!it->is_array()) {
    errors.Error(key, "expected an array of sides (" + SideNameList() + ")");
    return false;
  }
  ErrorSink at = errors.At(key);
  std::set<Side> seen;
  for (size_t i = 0; i < it->size(); ++i) {
    const json& v = (*it)[i];
    Side s = Side::UP;
    if (!v.is_string() || !ParseSide(v.get<std::string>(), s)) {
      at.Error(i, "unknown side " + v.dump() + " (expected one of " + SideNameList() + ")");
      continue;
    }
    // For ["UP", "UP"] the second entry is reported at index 1 and `out` holds UP once.
    if (!seen.insert(s).second) {
      at.Error(i, "side " + v.get<std::string>() + " is listed twice");
      continue;
    }
    out.push_back(s);
  }
  return true;
}

GameObject* Child(const std::string& name, GameObject& parent, Vector3 localPosition,
                  Quaternion localRotation) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalRotation(localRotation);
  return go;
}

engine::MeshRenderer* AddMesh(GameObject& go, const std::string& mesh,
                              std::initializer_list<const char*> materials) {
  auto* r = go.AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Resources::LoadMesh(mesh);
  for (const char* m : materials) r->sharedMaterials.push_back(engine::Resources::LoadMaterial(m));
  return r;
}

engine::SpriteRenderer* AddSprite(GameObject& go, const std::string& sprite, engine::Vector2 size) {
  auto* r = go.AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Resources::LoadSprite(sprite);
  r->size = size;
  return r;
}

game::SymbolConnectorScript* BuildArm(GameObject& arms, Side side, ArmOptions options) {
  const Vector3 dir = SideVector(side);
  const Quaternion along = RightAlong(side);
  const Quaternion model = Quaternion::Euler(kModelEuler);
  // The rotation already turns local x along the side, so the bar, gutter and waterfall below need
  // no case for each side.
  GameObject* arm =
      Child("Arm_" + SideName(side), arms, dir * options.start + Vector3(0, 0, kFaceZ), along);
  auto* connector = arm->AddComponent<game::SymbolConnectorScript>();
  GameObject* bar = Child("Mesh", *arm, {}, model);
  AddMesh(*bar, "Models/symbol_connector", {"Materials/SymbolConnectorMatOFF"});
  GameObject* rynna = Child("Rynna", *arm, {}, model);
  AddMesh(*rynna, "Models/symbol_connector_rynna", {"Materials/SymbolConnectorMatOFF"});
  rynna->AddComponent<game::SymbolConnectorRynna>();
  Child("Waterfall", *arm)->AddComponent<game::ConnectorWaterfall>();
  // Placed where it shows: the arm hides itself in the tile when it is set up. Thin from the
  // start so the bar does not flash at full length while it slides in.
  arm->transform().SetLocalScale({0.01f, 1, 1});

  // Round the block's edge from the face: centred on the edge, level with the board.
  GameObject* bend = Child("Bend_" + SideName(side), arms, dir * geometry::kArmBendOffset, along);
  // Set for laser arms too; they go without the mesh only. The bend hangs on the group, not the
  // arm, so the arm's 0.01 scale does not squeeze it.
  connector->connectorLineBend = bend->AddComponent<game::ConnectorLineBend>();
  if (!options.laser)
    AddMesh(*Child("Mesh", *bend, {}, model), "Models/connector_line_bend",
            {"Materials/SymbolConnectorMatOFF"});

  // A sibling of the arm for the same reason as the bend: below the arm it would shrink with it.
  GameObject* start = Child("LineStart_" + SideName(side), arms,
                            dir * geometry::kLineStartOffset + Vector3(0, 0, kFaceZ), along);
  connector->connectorLineStart = start->AddComponent<game::ConnectorLineStart>();
  AddMesh(*Child("Mesh", *start, {}, model), "Models/connector_line_start",
          {"Materials/SymbolConnectorMatOFF", "Materials/SymbolConnectorMatOFF"});
  return connector;
}

}  // namespace content
