/*
 * Keeps the ends and drawn meshes of one segment and runs the stages of a check over them: the
 * ends are reset, each looks for a neighbouring end and for what it touches, and the links found
 * carry the walk that collects a network. The `wasChecked` marks on groups and nodes, cleared by
 * ResetNodes, stop that walk from going round in circles, so a reset has to come before each new
 * walk. Separately, a table of shapes lets level editing swap the mesh, the glow sprites and the
 * active nodes.
 */
#include "game/networks/ConnectorGroupScript.h"

#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorMesh.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/ConnectorSpriteRendererBack.h"
#include "game/networks/ConnectorSpriteRendererTop.h"

namespace game {

namespace {

struct Shape {
  const char* mesh;
  const char* glow;  // "Sprites/connector_<glow>_glow" and "..._glow_back"
  // When false, both glow sprites keep the turn they have and `backRotation` is not used, as for
  // CROSS.
  bool setRotations;
  float backRotation;
  // Positions among all nodes of the group, inactive ones included, not positions in
  // `connectorNodes`.
  std::vector<int> deactivated;
  bool unitScale;
};

// Mesh, glow sprites, the back glow's turn and the nodes each shape does without.
bool ShapeOf(EConnectorMeshType type, Shape& out) {
  switch (type) {
    case EConnectorMeshType::CORNER:
      out = {"Models/connector_corner_thin", "corner", true, 0, {0, 1}, false};
      return true;
    case EConnectorMeshType::LINE:
      out = {"Models/connector_line", "line", true, 90, {1, 3}, true};
      return true;
    case EConnectorMeshType::LINE_BREAK:
      out = {"Models/connector_line_break", "line_break", true, 0, {1, 3}, true};
      return true;
    case EConnectorMeshType::CROSS:
      out = {"Models/connector_line_cross", "line_cross", false, 0, {}, false};
      return true;
    case EConnectorMeshType::THREE:
      out = {"Models/connector_line_three", "line_three", true, 0, {3}, false};
      return true;
    case EConnectorMeshType::LINE_HALF:
      out = {"Models/connector_line_half", "line", true, 90, {1, 3}, false};
      return true;
    case EConnectorMeshType::LINE_3_4:
      out = {"Models/connector_line_3_4", "line", true, 90, {1, 3}, false};
      return true;
    // Same mesh and glow as LINE, but the group keeps its scale, where LINE sets it to 1.
    case EConnectorMeshType::CURVED_PLANE:
      out = {"Models/connector_line", "line", true, 90, {1, 3}, false};
      return true;
  }
  // A type without an entry leaves `out` as it was, so the caller has to test the result before
  // using it.
  return false;
}

void SetSpriteZ(engine::SpriteRenderer* sprite, float degrees) {
  if (sprite) sprite->transform().SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

// Inactive nodes are left out while inactive meshes are kept. An index into `connectorNodes` is
// therefore not always the shape's node number: if nodes 0 and 1 are inactive at creation, entry 0
// is node 2.
void ConnectorGroupScript::Awake() {
  connectorNodes.clear();
  for (ConnectorNodeScript* node : GetComponentsInChildren<ConnectorNodeScript>())
    connectorNodes.emplace_back(node);
  connectorMeshesArray.clear();
  for (ConnectorMesh* mesh : GetComponentsInChildren<ConnectorMesh>(true))
    connectorMeshesArray.emplace_back(mesh);
}

void ConnectorGroupScript::CheckConnections() {
  for (const auto& node : connectorNodes) {
    if (!node) continue;
    // The neighbour comes first, because the symbol search ends by choosing cap and mask, and that
    // choice depends on whether a link exists.
    node->RaycastForConnectedNode();
    node->RaycastForConnectedSymbol();
  }
}

void ConnectorGroupScript::ResetNodes() {
  for (const auto& node : connectorNodes)
    if (node) node->Reset();
  wasChecked = false;
}

bool ConnectorGroupScript::HasAnySymbolAttached() const {
  for (const auto& node : connectorNodes)
    if (node && node->connectedSymbol) return true;
  return false;
}

std::vector<engine::Ref<ConnectorNodeScript>> ConnectorGroupScript::GetConnectedTileNodes() const {
  std::vector<engine::Ref<ConnectorNodeScript>> out;
  for (const auto& node : connectorNodes)
    if (node && node->connectedSymbol) out.push_back(node);
  return out;
}

void ConnectorGroupScript::CreateCascadeLine(
    std::vector<engine::Ref<ConnectorNodeScript>>& terminatorNodesWithSymbol,
    std::vector<engine::Ref<ConnectorMesh>>& connectorMeshes,
    ConnectorCascadeLine& connectorCascadeLine) {
  if (wasChecked) return;
  wasChecked = true;
  // Has to run before the loop below marks the nodes, since a marked node is passed over here.
  for (const auto& node : connectorNodes)
    if (node && !node->wasChecked && node->connectedSymbol)
      terminatorNodesWithSymbol.push_back(node);
  for (const auto& node : connectorNodes) {
    if (!node || node->wasChecked) continue;
    node->wasChecked = true;
    ConnectorNodeScript* linked = node->connectedNodeScript.get();
    // An end without a neighbour adds nothing, so a group with no linked end does not reach
    // AddConnectorGroup here; the caller adds the starting group itself.
    if (!linked) continue;
    connectorMeshes.insert(connectorMeshes.end(), connectorMeshesArray.begin(),
                           connectorMeshesArray.end());
    connectorCascadeLine.AddConnectorGroup(this);
    ConnectorGroupScript* next = linked->connectorGroupParent.get();
    // The mark ends loops: in a ring of A, B and C, A enters B, B enters C, and C finds A marked
    // and returns.
    if (next && !next->wasChecked)
      next->CreateCascadeLine(terminatorNodesWithSymbol, connectorMeshes, connectorCascadeLine);
  }
}

// The ends can't be hit by rays from here on, until ResetNodes switches their colliders on again.
void ConnectorGroupScript::DisableNodesTemp() {
  for (const auto& node : connectorNodes)
    if (node) node->DisableTemp();
}

void ConnectorGroupScript::SetConnectorMeshTypeAndActivate(EConnectorMeshType connectorMeshTypeIn) {
  connectorMeshType = connectorMeshTypeIn;
  auto* top = GetComponentInChildren<ConnectorSpriteRendererTop>(true);
  auto* back = GetComponentInChildren<ConnectorSpriteRendererBack>(true);
  engine::SpriteRenderer* topSprite = top ? top->GetComponent<engine::SpriteRenderer>() : nullptr;
  engine::SpriteRenderer* backSprite =
      back ? back->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (topSprite) topSprite->SetEnabled(true);
  if (backSprite) backSprite->SetEnabled(true);

  const std::vector<ConnectorNodeScript*> nodes =
      GetComponentsInChildren<ConnectorNodeScript>(true);
  // All nodes come back first, so that a change from LINE, which drops 1 and 3, to CROSS ends with
  // four active nodes.
  for (ConnectorNodeScript* node : nodes) node->gameObject().SetActive(true);

  ConnectorMesh* holder = GetComponentInChildren<ConnectorMesh>(true);
  engine::MeshRenderer* renderer = holder ? holder->GetComponent<engine::MeshRenderer>() : nullptr;
  Shape shape;
  // A type without a shape ends with no mesh and with all its nodes active.
  if (!ShapeOf(connectorMeshTypeIn, shape)) {
    if (renderer) renderer->mesh = nullptr;
    return;
  }
  const std::string glow = std::string("Sprites/connector_") + shape.glow;
  if (topSprite) topSprite->sprite = engine::Resources::LoadSprite(glow + "_glow");
  if (backSprite) backSprite->sprite = engine::Resources::LoadSprite(glow + "_glow_back");
  if (shape.setRotations) {
    SetSpriteZ(topSprite, 0);
    SetSpriteZ(backSprite, shape.backRotation);
  }
  for (int index : shape.deactivated)
    if (index < static_cast<int>(nodes.size()))
      nodes[static_cast<size_t>(index)]->gameObject().SetActive(false);
  if (shape.unitScale) transform().SetLocalScale({1, 1, 1});
  if (renderer) renderer->mesh = engine::Resources::LoadMesh(shape.mesh);
}

}  // namespace game
