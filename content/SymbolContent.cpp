// Symbol and laser tiles and walls from level files, and the laser beam templates.
//
// A symbol tile's settings ("feature"):
//   "symbolType": "CIRCLE"                       required
//   "arms": ["UP", "DOWN", "RIGHT", "LEFT"]      optional; default all four (lasers: their sides)
//   "lasers": ["UP", "RIGHT"]                    laser tiles only, at least one side
//   "wasRandomized": false                       optional
//   "walls": ["RIGHT"]                           optional; walls on the tile's edges
// Sides are the tile's own directions (its local up, down, right, left in the board's plane).
#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "content/Catalogue.h"
#include "content/FaceParts.h"
#include "content/FeatureBuilders.h"
#include "content/Geometry.h"
#include "content/LevelLoader.h"
#include "content/MeshBuilder.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/core/FeatureLasers.h"
#include "game/core/LayersAndTags.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/symbols/EndOfLaserTransform.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/GlowPillarScript.h"
#include "game/symbols/LaserBeamAnimator.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/LaserBeamEmitter.h"
#include "game/symbols/LaserBeamPodkladka.h"
#include "game/symbols/LaserBeamPodkladkaGlow.h"
#include "game/symbols/LaserBeamScript.h"
#include "game/symbols/SymbolConnectorsGroup.h"
#include "game/symbols/SymbolFillScript.h"
#include "game/symbols/SymbolGlowPillarsContainer.h"
#include "game/symbols/SymbolGlowPillarsHolder.h"
#include "game/symbols/SymbolGlowScript.h"
#include "game/symbols/SymbolMesh.h"
#include "game/symbols/SymbolNames.h"
#include "game/symbols/SymbolOutlineScript.h"
#include "game/symbols/SymbolPointScript.h"
#include "game/symbols/WallScript.h"
#include "game/symbols/WallsGroupOnTileScript.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

namespace {

// Geometry of the symbol's parts, in the tile's frame (z into the block, the face at -0.1).
// Where arms, walls and laser sides stand is the geometry contract: content/Geometry.h.
constexpr float kFaceZ = -kTileFace;
using geometry::kLaserBeamHeight;
using geometry::kLaserContainerOffset;
using geometry::kWallOriginOffset;
constexpr float kPillarOffset = 0.3f;
// Where an arm's mark starts, from the tile's centre: where the hexagon's arm begins.
constexpr float kArmMarkStart = 0.26f;
// Sprites are scaled by their game code (a pad shows at 0.015): sizes make up for it.
constexpr float kPadSpriteSize = 20.0f;
constexpr engine::Vector2 kPillarSpriteSize{0.1f, 3.0f};

struct SymbolSettings {
  game::ESymbolType symbolType = game::ESymbolType::NONE;
  std::vector<Side> arms;
  std::vector<Side> lasers;
  std::vector<Side> walls;
  bool wasRandomized = false;
};

SymbolSettings ReadSymbolSettings(const json& settings, bool lasers, ErrorSink& errors) {
  SymbolSettings s;
  const json& obj = settings.is_null() ? json::object() : settings;
  if (lasers)
    CheckKeys(obj, {"symbolType", "arms", "lasers", "wasRandomized", "walls"}, errors);
  else
    CheckKeys(obj, {"symbolType", "arms", "wasRandomized", "walls"}, errors);
  ReadEnum(obj, "symbolType", s.symbolType, kSymbolTypeNames, errors, true);
  ReadBool(obj, "wasRandomized", s.wasRandomized, errors);
  ReadSides(obj, "walls", s.walls, errors);
  if (lasers) {
    if (!ReadSides(obj, "lasers", s.lasers, errors))
      errors.Error("lasers", "missing required field");
    else if (obj["lasers"].empty())
      errors.Error("lasers", "a laser symbol needs at least one side");
  }
  // Built in the symbol's own order (up, down, right, left), whatever the file's order: the
  // direction registry is filled in that order.
  auto canonical = [](std::vector<Side>& sides) { std::sort(sides.begin(), sides.end()); };
  canonical(s.lasers);
  if (!ReadSides(obj, "arms", s.arms, errors)) {
    if (lasers)
      s.arms = s.lasers;
    else
      s.arms = {Side::UP, Side::DOWN, Side::RIGHT, Side::LEFT};
  }
  canonical(s.arms);
  return s;
}

void BuildLaserSide(GameObject& symbol, Side side) {
  const Vector3 dir = SideVector(side);
  // Forward out of the side, up out of the face.
  GameObject* go = Child(std::string("LaserSide_") + SideName(side), symbol,
                         dir * kLaserContainerOffset + Vector3(0, 0, kLaserBeamHeight),
                         Quaternion::LookRotation(dir, Vector3(0, 0, -1)));
  Child("Container", *go)->AddComponent<game::LaserBeamContainer>();

  const float faceY = kLaserBeamHeight - kFaceZ;  // the face, in the side's frame (y up)
  GameObject* emitter = Child("Emitter", *go, {0, faceY, 0});
  AddMesh(*emitter, "Models/laser_emitter",
          {"Materials/LaserEmitterMat", "Materials/SymbolFillMatOFF"});
  emitter->AddComponent<game::LaserBeamEmitter>();

  const Quaternion flat = Quaternion::LookRotation(Vector3(0, -1, 0), Vector3::forward());
  GameObject* pad = Child("Pad", *go, {0, faceY + 0.001f, 0}, flat);
  AddSprite(*pad, "Sprites/laser_pad", {kPadSpriteSize, kPadSpriteSize});
  pad->AddComponent<game::LaserBeamPodkladka>();
  GameObject* glow = Child("PadGlow", *go, {0, faceY + 0.002f, 0}, flat);
  AddSprite(*glow, "Sprites/circle_soft", {0.5f, 0.5f});
  glow->AddComponent<game::LaserBeamPodkladkaGlow>();
}

void BuildWalls(GameObject& tile, const std::vector<Side>& walls) {
  if (walls.empty()) return;
  GameObject* holder = Child("Walls", tile);
  holder->AddComponent<game::WallsGroupOnTileScript>();
  // The collider and the model run along the edge (their local x); the wall's right guards.
  const Quaternion alongEdge = Quaternion::AngleAxis(90, Vector3::forward());
  const float toEdge = geometry::kWallEdgeOffset - kWallOriginOffset;
  for (Side side : walls) {
    GameObject* wall = Child(std::string("Wall_") + SideName(side), *holder,
                             SideVector(side) * kWallOriginOffset, RightAlong(side));
    wall->AddComponent<game::WallScript>();
    GameObject* col = Child("Collider", *wall, {toEdge, 0, 0}, alongEdge);
    col->SetTag(game::LayersAndTags::Tag::WALL_ON_TILE_COLLIDER);
    col->AddComponent<engine::BoxCollider>()->size = geometry::kWallColliderSize;
    GameObject* mesh =
        Child("Mesh", *wall, {toEdge, 0, kFaceZ}, alongEdge * Quaternion::Euler(kModelEuler));
    AddMesh(*mesh, "Models/wall", {"Materials/WallMat"});
  }
}

void BuildSymbol(GameObject& tile, GameObject& holder, const json& settings, ErrorSink& errors,
                 bool lasers) {
  const SymbolSettings s = ReadSymbolSettings(settings, lasers, errors);

  GameObject* go = Child(lasers ? "SymbolLasers" : "Symbol", holder);
  auto* symbol = go->AddComponent<game::FeatureSymbolScript>();
  symbol->symbolType = s.symbolType;
  symbol->wasRandomized = s.wasRandomized;
  if (lasers) symbol->featureLasers = go->AddComponent<game::FeatureLasers>();

  GameObject* col = Child("Collider", *go);
  col->SetTag(game::LayersAndTags::Tag::FEATURE_SYMBOL);
  col->AddComponent<engine::BoxCollider>()->size = geometry::kSymbolColliderSize;

  const std::string type = game::SymbolNames::LowerSymbolTypeName(s.symbolType);
  GameObject* mesh = Child("Mesh", *go, {0, 0, kFaceZ}, Quaternion::Euler(kModelEuler));
  AddMesh(*mesh, "Models/symbol_" + type, {"Materials/SymbolMat", "Materials/SymbolMatBottom"});
  mesh->AddComponent<game::SymbolMesh>();
  // A hidden arm shows nothing until it connects: a short mark in the symbol's colour tells
  // the player which ways it wants to connect. The shown arm covers it. Laser sides have
  // their own pads.
  if (!lasers)
    for (Side side : s.arms) {
      const Quaternion model = Quaternion::Euler(kModelEuler), back = Quaternion::Inverse(model);
      GameObject* mark =
          Child("ArmMark_" + SideName(side), *mesh, back * (SideVector(side) * kArmMarkStart),
                back * RightAlong(side) * model);
      AddMesh(*mark, "Models/symbol_arm_mark", {"Materials/SymbolMat"});
    }
  // Its base (slot 1) shows the symbol's state and blinks at the level's end.
  mesh->AddComponent<game::SymbolJoinerMesh>();
  GameObject* fill = Child("Fill", *go, {0, 0, kFaceZ - 0.001f}, Quaternion::Euler(kModelEuler));
  AddMesh(*fill, "Models/symbol_" + type, {"Materials/SymbolFillMatOFF"});
  fill->AddComponent<game::SymbolFillScript>();
  GameObject* glow = Child("Glow", *go, {0, 0, kFaceZ - 0.002f});
  AddSprite(*glow, "Sprites/glow_podkladka_" + type, {1, 1});
  glow->AddComponent<game::SymbolGlowScript>();
  Child("Outline", *go)->AddComponent<game::SymbolOutlineScript>();
  Child("Point", *go)->AddComponent<game::SymbolPointScript>();

  GameObject* pillars = Child("GlowPillars", *go);
  pillars->AddComponent<game::SymbolGlowPillarsHolder>();
  pillars->AddComponent<game::SymbolGlowPillarsContainer>();
  const std::array<Vector3, 4> corners = {Vector3(kPillarOffset, kPillarOffset, kFaceZ),
                                          Vector3(-kPillarOffset, kPillarOffset, kFaceZ),
                                          Vector3(-kPillarOffset, -kPillarOffset, kFaceZ),
                                          Vector3(kPillarOffset, -kPillarOffset, kFaceZ)};
  for (size_t i = 0; i < corners.size(); ++i) {
    GameObject* pillar =
        Child("Pillar_" + std::to_string(i), *pillars, corners[i], Quaternion::Euler(kModelEuler));
    pillar->transform().SetLocalScale({1, 0, 1});
    AddSprite(*pillar, "Sprites/glow_pillar", kPillarSpriteSize)->additive = true;
    pillar->AddComponent<game::GlowPillarScript>();
  }

  GameObject* arms = Child("Arms", *go);
  arms->AddComponent<game::SymbolConnectorsGroup>();
  for (Side side : s.arms) BuildArm(*arms, side, {.laser = lasers});
  for (Side side : s.lasers) BuildLaserSide(*go, side);

  BuildWalls(tile, s.walls);
}

FeatureRegistration SymbolFeature(game::EFeatureType type, const char* name, bool lasers) {
  FeatureRegistration f;
  f.type = type;
  f.name = name;
  f.validate = [lasers](const json& settings, ErrorSink& errors) {
    ReadSymbolSettings(settings, lasers, errors);
  };
  f.build = [lasers](GameObject& tile, GameObject& holder, const json& settings,
                     ErrorSink& errors) { BuildSymbol(tile, holder, settings, errors, lasers); };
  if (lasers) f.touch.beforeClickTurn = game::FeatureLasers::BeforeClickTurn;
  return f;
}

// Beam pieces. A part extends one unit from its segment's origin along the beam (the
// segment's forward), with its end marker there: the part is turned half a turn about x and
// shifted half a unit along -x by the beam code, which the offsets below undo.
GameObject* BuildBeamPart(engine::Transform* parent, const char* state) {
  GameObject* part = GameObject::Create(std::string("LaserBeamPart") + state, parent);
  GameObject* beam = Child("Beam", *part, {0.5f, 0, 0}, Quaternion::Euler(kModelEuler));
  AddMesh(*beam, "Models/laser_beam", {});
  beam->GetComponent<engine::MeshRenderer>()->sharedMaterials.push_back(
      engine::Resources::LoadMaterial(std::string("Materials/LaserBeamMat") + state));
  beam->AddComponent<game::LaserBeamScript>();
  Child("End", *part, {0.5f, 0, -1})->AddComponent<game::EndOfLaserTransform>();
  return part;
}

GameObject* BuildBall(engine::Transform* parent, const char* state) {
  GameObject* ball = GameObject::Create(std::string("EndOfLaserBall") + state, parent);
  AddMesh(*ball, "Models/laser_ball", {});
  ball->GetComponent<engine::MeshRenderer>()->sharedMaterials.push_back(
      engine::Resources::LoadMaterial(std::string("Materials/EndOfLaserBallMat") + state));
  return ball;
}

void RegisterLaserTemplates() {
  engine::Resources::RegisterTemplate(
      game::LaserBeamContainer::kLaserBeamAnimatorPrefab, [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("LaserBeamAnimator", parent);
        go->AddComponent<game::LaserBeamAnimator>();
        return go;
      });
  engine::Resources::RegisterTemplate(
      game::LaserBeamAnimator::kLaserBeamPartGoodPrefab,
      [](engine::Transform* parent) { return BuildBeamPart(parent, "GOOD"); });
  engine::Resources::RegisterTemplate(
      game::LaserBeamAnimator::kLaserBeamPartErrorPrefab,
      [](engine::Transform* parent) { return BuildBeamPart(parent, "ERROR"); });
  engine::Resources::RegisterTemplate("Prefabs/EndOfLaserBallGOOD", [](engine::Transform* parent) {
    return BuildBall(parent, "GOOD");
  });
  engine::Resources::RegisterTemplate("Prefabs/EndOfLaserBallERROR", [](engine::Transform* parent) {
    return BuildBall(parent, "ERROR");
  });
}

}  // namespace

void RegisterSymbolContent(Catalogue& catalogue) {
  catalogue.AddFeature(SymbolFeature(game::EFeatureType::SYMBOLS, "SYMBOLS", false));
  catalogue.AddFeature(SymbolFeature(game::EFeatureType::SYMBOL_LASERS, "SYMBOL_LASERS", true));
  catalogue.AddResources(RegisterLaserTemplates);
}

}  // namespace content
