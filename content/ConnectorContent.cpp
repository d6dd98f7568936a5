// Connector tiles ("CONNECTORS"): printed line segments whose ends join the segments of
// neighbouring connector tiles into networks. A connector tile's settings ("feature"):
//   "segments": [                                   required, 1 to 4
//     {"connectorMeshType": "LINE",                 required: CORNER, LINE, LINE_BREAK, CROSS,
//                                                   THREE, LINE_HALF, LINE_3_4, CURVED_PLANE
//      "turn": 90,                                  optional, a multiple of 90 (about the face)
//      "nodes": ["UP", "DOWN"]}                     optional; which of its ends carry a node
//   ],                                              (default all); sides after the turn
//   "dontCheckInvisibleMask": false                 optional; the ends never show a cap or mask
// A segment's ends before its turn: CORNER right and down; the lines left and right; THREE
// left, up and right; CROSS all four. Two segments of one tile never end on one side.
#include <algorithm>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/FaceParts.h"
#include "content/FeatureBuilders.h"
#include "content/Geometry.h"
#include "content/LevelLoader.h"
#include "content/MeshBuilder.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "game/core/LayersAndTags.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorInvisibleMask.h"
#include "game/networks/ConnectorLineBend.h"
#include "game/networks/ConnectorMesh.h"
#include "game/networks/ConnectorMeshTerminator.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/ConnectorSpriteRendererBack.h"
#include "game/networks/ConnectorSpriteRendererTop.h"
#include "game/networks/FeatureConnectorScript.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::EConnectorMeshType;
using nlohmann::json;

namespace {

constexpr float kFaceZ = -kTileFace;
constexpr size_t kMaxSegments = 4;
// The end cap sits just inside the cell's edge, over the segment's end.
constexpr float kCapInset = 0.03f;
// The glows are a soft groove under the segment: light on top, a faint shadow behind.
constexpr engine::Color kGlowTopColor{1, 1, 1, 0.35f};
constexpr engine::Color kGlowBackColor{0.20f, 0.22f, 0.31f, 0.25f};
// Under the group, node i sits on this side (before the segment's turn): 0 and 2 face each
// other, as do 1 and 3, as the shapes expect.
constexpr Side kNodeSides[game::ConnectorGroupScript::kNodeCount] = {Side::LEFT, Side::UP,
                                                                     Side::RIGHT, Side::DOWN};

// The ends a shape keeps, before its turn.
std::vector<Side> ShapeEnds(EConnectorMeshType type) {
  switch (type) {
    case EConnectorMeshType::CORNER:
      return {Side::RIGHT, Side::DOWN};
    case EConnectorMeshType::CROSS:
      return {Side::LEFT, Side::UP, Side::RIGHT, Side::DOWN};
    case EConnectorMeshType::THREE:
      return {Side::LEFT, Side::UP, Side::RIGHT};
    default:
      return {Side::LEFT, Side::RIGHT};
  }
}

Quaternion TurnOf(float turn) {
  return Quaternion::Euler(0, 0, turn);
}

// Where an end of the unturned shape lies once the segment is turned.
Side Turned(Side s, float turn) {
  return SideOf(TurnOf(turn) * SideVector(s));
}

struct Segment {
  EConnectorMeshType type = EConnectorMeshType::LINE;
  float turn = 0;
  // In the tile's frame, after the turn.
  std::vector<Side> nodes;
};

struct ConnectorSettings {
  std::vector<Segment> segments;
  bool dontCheckInvisibleMask = false;
};

std::string SideList(const std::vector<Side>& sides) {
  std::string out;
  for (Side s : sides) out += (out.empty() ? "" : ", ") + SideName(s);
  return out;
}

Segment ReadSegment(const json& sj, ErrorSink& at) {
  Segment seg;
  if (!sj.is_object()) {
    at.Error("expected an object");
    return seg;
  }
  CheckKeys(sj, {"connectorMeshType", "turn", "nodes"}, at);
  ReadEnum(sj, "connectorMeshType", seg.type, kConnectorMeshTypeNames, at, true);
  if (ReadFloat(sj, "turn", seg.turn, at)) {
    const float q = seg.turn / 90.0f;
    if (q != static_cast<float>(static_cast<int>(q))) at.Error("turn", "must be a multiple of 90");
  }
  std::vector<Side> ends;
  for (Side s : ShapeEnds(seg.type)) ends.push_back(Turned(s, seg.turn));
  std::vector<Side> listed;
  if (!ReadSides(sj, "nodes", listed, at)) {
    seg.nodes = ends;
    return seg;
  }
  ErrorSink nodesAt = at.At("nodes");
  for (size_t i = 0; i < listed.size(); ++i) {
    if (std::find(ends.begin(), ends.end(), listed[i]) == ends.end()) {
      nodesAt.Error(i, "the segment has no end at " + SideName(listed[i]) +
                           " (its ends: " + SideList(ends) + ")");
      continue;
    }
    seg.nodes.push_back(listed[i]);
  }
  return seg;
}

ConnectorSettings ReadConnectorSettings(const json& settings, ErrorSink& errors) {
  ConnectorSettings c;
  const json& obj = settings.is_null() ? json::object() : settings;
  CheckKeys(obj, {"segments", "dontCheckInvisibleMask"}, errors);
  ReadBool(obj, "dontCheckInvisibleMask", c.dontCheckInvisibleMask, errors);
  const auto it = obj.find("segments");
  if (it == obj.end()) {
    errors.Error("segments", "missing required field");
    return c;
  }
  if (!it->is_array() || it->empty() || it->size() > kMaxSegments) {
    errors.Error("segments",
                 "expected an array of 1 to " + std::to_string(kMaxSegments) + " segments");
    return c;
  }
  ErrorSink at = errors.At("segments");
  std::vector<Side> taken;
  for (size_t i = 0; i < it->size(); ++i) {
    ErrorSink segAt = at.At(i);
    Segment seg = ReadSegment((*it)[i], segAt);
    for (Side s : seg.nodes) {
      if (std::find(taken.begin(), taken.end(), s) != taken.end())
        segAt.Error("another segment of the tile ends at " + SideName(s) + " already");
      taken.push_back(s);
    }
    c.segments.push_back(std::move(seg));
  }
  return c;
}

void BuildNode(GameObject& nodes, int index, bool dontCheckInvisibleMask) {
  const Side side = kNodeSides[index];
  const Quaternion model = Quaternion::Euler(kModelEuler);
  GameObject* go = Child("Node_" + std::to_string(index), nodes,
                         SideVector(side) * geometry::kConnectorNodeEdgeOffset, RightAlong(side));
  go->SetTag(game::LayersAndTags::Tag::CONNECTOR_NODE);
  go->AddComponent<engine::BoxCollider>()->size = geometry::kConnectorNodeColliderSize;
  auto* node = go->AddComponent<game::ConnectorNodeScript>();
  node->dontCheckInvisibleMask = dontCheckInvisibleMask;

  GameObject* cap = Child("Cap", *go, {-kCapInset, 0, kFaceZ}, model);
  AddMesh(*cap, "Models/connector_end_cap", {"Materials/SymbolConnectorMatOFF_BUT_CONNECT"})
      ->SetEnabled(false);
  cap->AddComponent<game::ConnectorMeshTerminator>();
  // The mask hides nothing of ours: our segments stop at the cell's edge.
  Child("Mask", *go)->AddComponent<game::ConnectorInvisibleMask>();
  GameObject* bend = Child("Bend", *go);
  bend->AddComponent<game::ConnectorLineBend>();
  AddMesh(*Child("Mesh", *bend, {}, model), "Models/connector_line_bend",
          {"Materials/SymbolConnectorMatOFF"});
}

void BuildSegment(GameObject& feature, size_t index, const Segment& seg,
                  bool dontCheckInvisibleMask) {
  GameObject* go = Child("Segment_" + std::to_string(index), feature, {}, TurnOf(seg.turn));
  auto* group = go->AddComponent<game::ConnectorGroupScript>();

  GameObject* mesh = Child("Mesh", *go, {0, 0, kFaceZ}, Quaternion::Euler(kModelEuler));
  AddMesh(*mesh, "Models/connector_line", {"Materials/SymbolConnectorMatOFF_BUT_CONNECT"});
  mesh->AddComponent<game::ConnectorMesh>();
  GameObject* back = Child("GlowBack", *go, {0, 0, kFaceZ - 0.001f});
  AddSprite(*back, "Sprites/connector_line_glow_back", {1, 1})->color = kGlowBackColor;
  back->AddComponent<game::ConnectorSpriteRendererBack>();
  GameObject* top = Child("GlowTop", *go, {0, 0, kFaceZ - 0.002f});
  AddSprite(*top, "Sprites/connector_line_glow", {1, 1})->color = kGlowTopColor;
  top->AddComponent<game::ConnectorSpriteRendererTop>();

  GameObject* nodes = Child("Nodes", *go);
  for (int i = 0; i < game::ConnectorGroupScript::kNodeCount; ++i)
    BuildNode(*nodes, i, dontCheckInvisibleMask);

  // The editing operation picks the shape's mesh, glows and nodes; the file may keep fewer.
  group->SetConnectorMeshTypeAndActivate(seg.type);
  for (int i = 0; i < game::ConnectorGroupScript::kNodeCount; ++i) {
    const Side at = Turned(kNodeSides[i], seg.turn);
    if (std::find(seg.nodes.begin(), seg.nodes.end(), at) == seg.nodes.end())
      nodes->transform().GetChild(i)->gameObject().SetActive(false);
  }
}

}  // namespace

void RegisterConnectorContent(Catalogue& catalogue) {
  FeatureRegistration f;
  f.type = game::EFeatureType::CONNECTORS;
  f.name = "CONNECTORS";
  f.validate = [](const json& settings, ErrorSink& errors) {
    ReadConnectorSettings(settings, errors);
  };
  f.build = [](GameObject&, GameObject& holder, const json& settings, ErrorSink& errors) {
    const ConnectorSettings c = ReadConnectorSettings(settings, errors);
    GameObject* go = Child("Connector", holder);
    go->AddComponent<game::FeatureConnectorScript>();
    for (size_t i = 0; i < c.segments.size(); ++i)
      BuildSegment(*go, i, c.segments[i], c.dontCheckInvisibleMask);
  };
  catalogue.AddFeature(std::move(f));
}

}  // namespace content
