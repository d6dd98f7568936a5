// Joiner tiles ("SYMBOL_JOINERS") from level files. A joiner tile's settings ("feature"):
//   "pieces": [{"type": "BELKA_SIDE", "turn": 90}, {"type": "DOT_MID"}]
//                                   required, 1 to 8 pieces; "turn" a multiple of 90 (default
//                                   0), counter-clockwise on the tile's face as the camera sees it
//   "arms": ["UP", "DOWN", "RIGHT", "LEFT"]    optional; default all four
//   "maxSearchDistance": 1.3        optional; how far a partner may be, above 0, at most 100
// The picture lies on the tile's face and turns with the tile.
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
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/core/LayersAndTags.h"
#include "game/networks/FeatureSymbolJoiner.h"
#include "game/networks/SymbolJoinerContainer.h"
#include "game/networks/SymbolJoinerGroup.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/networks/SymbolJoinerNode.h"
#include "game/symbols/SymbolConnectorsGroup.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

namespace {

constexpr size_t kMaxPieces = 8;
constexpr int kNodesPerPiece = 5;
constexpr float kMaxReach = 100.0f;
// Pieces lie on the face; each a hair above the one before, so overlapping tops never fight.
constexpr float kPieceLift = 0.002f;

struct PieceSettings {
  game::ESymbolJoinerType type = game::ESymbolJoinerType::BELKA_SIDE;
  float turn = 0;
};

struct JoinerSettings {
  std::vector<PieceSettings> pieces;
  std::vector<Side> arms;
  float maxSearchDistance = game::FeatureSymbolJoiner::kDefaultMaxSearchDistance;
};

void ReadPieces(const json& obj, std::vector<PieceSettings>& out, ErrorSink& errors) {
  const auto it = obj.find("pieces");
  if (it == obj.end()) {
    errors.Error("pieces", "missing required field");
    return;
  }
  if (!it->is_array() || it->empty() || it->size() > kMaxPieces) {
    errors.Error("pieces", "expected an array of 1 to " + std::to_string(kMaxPieces) + " pieces");
    return;
  }
  ErrorSink at = errors.At("pieces");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& p = (*it)[i];
    ErrorSink pat = at.At(i);
    if (!p.is_object()) {
      at.Error(i, "expected a piece ({\"type\": ..., \"turn\": ...})");
      continue;
    }
    CheckKeys(p, {"type", "turn"}, pat);
    PieceSettings piece;
    ReadEnum(p, "type", piece.type, kSymbolJoinerTypeNames, pat, true);
    if (ReadFloat(p, "turn", piece.turn, pat)) {
      const float q = piece.turn / 90.0f;
      if (q != static_cast<float>(static_cast<int>(q)))
        pat.Error("turn", "must be a multiple of 90");
    }
    out.push_back(piece);
  }
}

JoinerSettings ReadJoinerSettings(const json& settings, ErrorSink& errors) {
  JoinerSettings s;
  const json& obj = settings.is_null() ? json::object() : settings;
  CheckKeys(obj, {"pieces", "arms", "maxSearchDistance"}, errors);
  ReadPieces(obj, s.pieces, errors);
  if (!ReadSides(obj, "arms", s.arms, errors))
    s.arms = {Side::UP, Side::DOWN, Side::RIGHT, Side::LEFT};
  // Built in the joiner's own order (up, down, right, left), that of its direction records.
  std::sort(s.arms.begin(), s.arms.end());
  if (ReadFloat(obj, "maxSearchDistance", s.maxSearchDistance, errors) &&
      !(s.maxSearchDistance > 0 && s.maxSearchDistance <= kMaxReach))
    errors.Error("maxSearchDistance", "must be above 0 and at most 100");
  return s;
}

// Piece_<i>: the piece, turned on the face; its positioning child carries the mesh and the
// nodes, which the piece's type switches on and places.
void BuildPiece(GameObject& joiner, size_t index, const PieceSettings& p) {
  const float z = -kTileFace - kPieceLift * static_cast<float>(index);
  GameObject* piece =
      Child("Piece_" + std::to_string(index), joiner, {0, 0, z}, Quaternion::Euler(0, 0, p.turn));
  auto* group = piece->AddComponent<game::SymbolJoinerGroup>();
  GameObject* container = Child("Container", *piece);
  container->AddComponent<game::SymbolJoinerContainer>();
  GameObject* mesh = Child("Mesh", *container, {}, Quaternion::Euler(kModelEuler));
  // The piece's type gives the mesh.
  auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
  for (const char* m : {"Materials/SymbolJoinerMat", "Materials/SymbolJoinerMatOFF"})
    renderer->sharedMaterials.push_back(engine::Resources::LoadMaterial(m));
  mesh->AddComponent<game::SymbolJoinerMesh>();
  for (int i = 0; i < kNodesPerPiece; ++i) {
    GameObject* node = Child("Node_" + std::to_string(i), *container);
    node->SetTag(game::LayersAndTags::Tag::SYMBOL_JOINER_NODE);
    node->AddComponent<engine::BoxCollider>()->size = geometry::kJoinerNodeColliderSize;
    node->AddComponent<game::SymbolJoinerNode>();
  }
  group->SetSymbolJoinerTypeAndActivate(p.type);
}

void BuildJoiner(GameObject& holder, const json& settings, ErrorSink& errors) {
  const JoinerSettings s = ReadJoinerSettings(settings, errors);
  GameObject* go = Child("Joiner", holder);
  auto* joiner = go->AddComponent<game::FeatureSymbolJoiner>();
  joiner->maxSearchDistance = s.maxSearchDistance;

  GameObject* col = Child("Collider", *go);
  col->SetTag(game::LayersAndTags::Tag::FEATURE_SYMBOL_JOINER);
  col->AddComponent<engine::BoxCollider>()->size = geometry::kJoinerColliderSize;

  for (size_t i = 0; i < s.pieces.size(); ++i) BuildPiece(*go, i, s.pieces[i]);
  GameObject* arms = Child("Arms", *go);
  arms->AddComponent<game::SymbolConnectorsGroup>();
  for (Side side : s.arms) BuildArm(*arms, side, {.start = geometry::kJoinerArmStart});
}

}  // namespace

void RegisterJoinerContent(Catalogue& catalogue) {
  FeatureRegistration f;
  f.type = game::EFeatureType::SYMBOL_JOINERS;
  f.name = "SYMBOL_JOINERS";
  f.validate = [](const json& settings, ErrorSink& errors) {
    ReadJoinerSettings(settings, errors);
  };
  f.build = [](GameObject&, GameObject& holder, const json& settings, ErrorSink& errors) {
    BuildJoiner(holder, settings, errors);
  };
  catalogue.AddFeature(std::move(f));
}

}  // namespace content
