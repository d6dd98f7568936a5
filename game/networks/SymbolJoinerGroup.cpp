/*
 * Lays out one piece of a joiner's picture from a table keyed by its type. The type gives a mesh,
 * a pose for the positioning child and a list of node positions; applying it first clears what the
 * former type left, then sets the new parts. Nodes are matched to the list by their order among
 * the children, so reordering them in the piece changes which node goes where.
 */
#include "game/networks/SymbolJoinerGroup.h"

#include <optional>
#include <vector>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/networks/SymbolJoinerContainer.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/networks/SymbolJoinerNode.h"

namespace game {

using engine::Vector3;

namespace {

// The length of `nodes` also says how many nodes are switched on: an entry without a position
// still activates its node.
struct PieceLayout {
  const char* mesh;
  Vector3 childPosition;
  Vector3 childRotation;
  // Node i's local position under the positioning child; none: node i keeps where it is.
  std::vector<std::optional<Vector3>> nodes;
};

// The ends of the bar lie at 0.3 to either side and two inner nodes at 0.17. The positioning child
// moves and turns them together, so one list serves all three bar types.
const std::vector<std::optional<Vector3>> kBarNodes = {std::nullopt, Vector3(-0.3f, 0, 0),
                                                       Vector3(0.3f, 0, 0), Vector3(-0.17f, 0, 0),
                                                       Vector3(0.17f, 0, 0)};
const std::vector<std::optional<Vector3>> kDotNodes = {std::nullopt};

std::optional<PieceLayout> LayoutOf(ESymbolJoinerType typeIn) {
  switch (typeIn) {
    case ESymbolJoinerType::BELKA_SIDE:
      // Node 1 at (-0.3, 0, 0) below a child moved to (0, 0.27, 0) stands at (-0.3, 0.27, 0) in
      // the space of the child's parent.
      return PieceLayout{"Models/symbol_joiner_belka", {0, 0.27f, 0}, {}, kBarNodes};
    case ESymbolJoinerType::BELKA_MID:
      return PieceLayout{"Models/symbol_joiner_belka", {}, {}, kBarNodes};
    case ESymbolJoinerType::BELKA_UKOS:
      // The 45 degrees about z carry the node at (0.3, 0, 0) to about (0.21, 0.21, 0).
      return PieceLayout{"Models/symbol_joiner_belka", {}, {0, 0, 45}, kBarNodes};
    case ESymbolJoinerType::DOT_CORNER:
      return PieceLayout{"Models/symbol_joiner_dot", {0.27f, 0.27f, 0}, {}, kDotNodes};
    case ESymbolJoinerType::DOT_TOP:
      return PieceLayout{"Models/symbol_joiner_dot", {0, 0.27f, 0}, {}, kDotNodes};
    case ESymbolJoinerType::DOT_MID:
      return PieceLayout{"Models/symbol_joiner_dot", {}, {}, kDotNodes};
    case ESymbolJoinerType::CIRCLE_QUARTER_FULL:
      return PieceLayout{"Models/symbol_joiner_circle_full",
                         {},
                         {},
                         {Vector3(0, 0, 0), Vector3(-0.3f, 0, 0), Vector3(0, -0.3f, 0),
                          Vector3(-0.3f, -0.3f, 0), Vector3(-0.17f, -0.17f, 0)}};
    // One node fewer than the full quarter: the corner at (-0.3, -0.3, 0) is left out, and a fifth
    // node stays off.
    case ESymbolJoinerType::CIRCLE_QUARTER_CUT:
      return PieceLayout{"Models/symbol_joiner_circle_cut",
                         {},
                         {},
                         {Vector3(0, 0, 0), Vector3(-0.3f, 0, 0), Vector3(0, -0.3f, 0),
                          Vector3(-0.17f, -0.17f, 0)}};
  }
  return std::nullopt;
}

}  // namespace

void SymbolJoinerGroup::SetSymbolJoinerTypeAndActivate(ESymbolJoinerType symbolJoinerTypeIn) {
  symbolJoinerType = symbolJoinerTypeIn;
  // Inactive nodes are asked for too, otherwise those switched off by an earlier type could not be
  // found again.
  const std::vector<SymbolJoinerNode*> nodes = GetComponentsInChildren<SymbolJoinerNode>(true);
  // Without this, going from a bar to a dot would leave four of the bar's five nodes on.
  for (SymbolJoinerNode* node : nodes) node->gameObject().SetActive(false);

  const std::optional<PieceLayout> layout = LayoutOf(symbolJoinerTypeIn);
  engine::Mesh* mesh = layout ? engine::Resources::LoadMesh(layout->mesh) : nullptr;
  if (layout) {
    if (auto* child = GetComponentInChildren<SymbolJoinerContainer>(true)) {
      child->transform().SetLocalPosition(layout->childPosition);
      child->transform().SetLocalEulerAngles(layout->childRotation);
    }
    // Bounded by both lists, so a piece with fewer nodes than its type asks for just fills those
    // it has.
    for (size_t i = 0; i < layout->nodes.size() && i < nodes.size(); ++i) {
      nodes[i]->gameObject().SetActive(true);
      if (layout->nodes[i]) nodes[i]->transform().SetLocalPosition(*layout->nodes[i]);
    }
  }
  if (auto* holder = GetComponentInChildren<SymbolJoinerMesh>(true)) {
    // Assigned even when null, so that a type without a layout also loses the former mesh.
    if (auto* renderer = holder->GetComponent<engine::MeshRenderer>()) renderer->mesh = mesh;
  }
}

}  // namespace game
