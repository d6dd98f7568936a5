// One printed segment of a connector tile (a line, corner, T, cross...), with up to four ends
// (its nodes). Every check re-links the ends and finds what they touch; the networks walk
// from group to group through linked ends.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorNodeScript;
class ConnectorMesh;
class ConnectorCascadeLine;

class ConnectorGroupScript : public engine::Component {
 public:
  // The nodes a shape keeps, by their order under the group; nodes 0 and 2 face each other,
  // as do 1 and 3.
  static constexpr int kNodeCount = 4;

  EConnectorMeshType connectorMeshType = EConnectorMeshType::CORNER;
  // The active nodes at creation, in scene order.
  std::vector<engine::Ref<ConnectorNodeScript>> connectorNodes;
  std::vector<engine::Ref<ConnectorMesh>> connectorMeshesArray;
  // Added to a cascade line in the current check.
  bool wasChecked = false;

  void Awake() override;

  // Every node links to its neighbour's end and finds what it touches.
  void CheckConnections();
  void ResetNodes();
  bool HasAnySymbolAttached() const;
  std::vector<engine::Ref<ConnectorNodeScript>> GetConnectedTileNodes() const;
  // Walks the network from this group, depth first through linked ends, adding every group it
  // reaches to the line once. The two lists are filled on the way and not used further.
  void CreateCascadeLine(std::vector<engine::Ref<ConnectorNodeScript>>& terminatorNodesWithSymbol,
                         std::vector<engine::Ref<ConnectorMesh>>& connectorMeshes,
                         ConnectorCascadeLine& connectorCascadeLine);
  void DisableNodesTemp();
  EConnectorMeshType GetConnectorMeshType() const { return connectorMeshType; }
  // Level editing: the segment's shape, its mesh, glow sprites and which nodes it keeps.
  void SetConnectorMeshTypeAndActivate(EConnectorMeshType connectorMeshTypeIn);
};

}  // namespace game
