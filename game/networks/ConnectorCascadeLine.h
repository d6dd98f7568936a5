// One joined connector network of the current check. Rebuilt by every check; the level
// manager's list owns it.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"

namespace game {

class ConnectorGroupScript;
class ConnectorMesh;
class MultiPlaneRotatorConnector;
class MovablePlaneRail;
class ConnectorNodeScript;

class ConnectorCascadeLine {
 public:
  // In the order they were reached, no repeats.
  std::vector<engine::Ref<ConnectorGroupScript>> ConnectorGroups;
  std::vector<engine::Ref<ConnectorMesh>> connectorMeshes;
  bool IsOK = false;
  bool IsConflict = false;
  // A mechanism touched by two ends is listed twice.
  std::vector<engine::Ref<MultiPlaneRotatorConnector>> multiPlaneRotatorConnectors;
  std::vector<engine::Ref<MovablePlaneRail>> movablePlaneRails;
  std::vector<engine::Ref<ConnectorNodeScript>> terminatorNodesWithSymbol;
  bool isMovablePlaneRailConnected = false;
  bool isMultiPlaneRotatorConnected = false;

  void AddConnectorGroup(ConnectorGroupScript* connectorGroupIn);
  bool ContainsConnectorGroup(const ConnectorGroupScript* connectorGroupIn) const;
};

}  // namespace game
