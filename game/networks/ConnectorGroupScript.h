// One printed segment piece of a connector tile, with up to four ends.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorNodeScript;
class ConnectorMesh;

class ConnectorGroupScript : public engine::Component {
 public:
  EConnectorMeshType connectorMeshType = EConnectorMeshType::CORNER;
  std::vector<engine::Ref<ConnectorNodeScript>> connectorNodes;
  std::vector<engine::Ref<ConnectorMesh>> connectorMeshesArray;
  // Added to a cascade line in the current check.
  bool wasChecked = false;

  bool HasAnySymbolAttached() const;
  std::vector<engine::Ref<ConnectorNodeScript>> GetConnectedTileNodes() const;
  EConnectorMeshType GetConnectorMeshType() const { return connectorMeshType; }
};

}  // namespace game
