// One end of a connector segment: what it is linked to and what it touches.
#pragma once

#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class FeatureSymbolScript;
class ConnectorGroupScript;
class ConnectorMeshTerminator;
class ConnectorInvisibleMask;
class ConnectorLineBend;
class TileScript;
class MultiPlaneRotatorConnector;
class MovablePlaneRail;

class ConnectorNodeScript : public engine::Component {
 public:
  engine::Ref<FeatureSymbolScript> connectedSymbol;
  bool isTerminator = false;
  bool wasChecked = false;
  // Per-level: never show the end cap or the mask.
  bool dontCheckInvisibleMask = false;
  engine::Ref<ConnectorGroupScript> connectorGroupParent;
  engine::Ref<ConnectorNodeScript> connectedNodeScript;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<ConnectorMeshTerminator> connectorMeshTerminator;
  engine::Ref<ConnectorInvisibleMask> connectorInvisibleMask;
  engine::Ref<ConnectorLineBend> connectorLineBend;
  bool isWithoutBG = true;
  bool isMultiPlaneConnectorTerminator = false;
  bool isMovablePlaneRailTerminator = false;
  engine::Ref<TileScript> tileParent;
  engine::Ref<MultiPlaneRotatorConnector> multiPlaneRotator;
  engine::Ref<MovablePlaneRail> movablePlaneRail;
  engine::Ref<engine::BoxCollider> collider;
  bool isConnectorMovable = false;
  bool extraDebug = false;
  bool emptyTileSet = false;

  MultiPlaneRotatorConnector* GetMultiPlaneRotator() const { return multiPlaneRotator.get(); }
  MovablePlaneRail* GetMovablePlaneRail() const { return movablePlaneRail.get(); }
};

}  // namespace game
