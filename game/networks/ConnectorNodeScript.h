// One end of a connector segment, on its tile's edge (its right vector points across the
// edge). Every check it links to the end of the neighbouring segment that sits at the same
// point, on the same face or across the edge between two faces, and finds what it touches:
// a symbol, a movable plane rail or a multi-plane rotator. The rail and the rotator, once
// found, stay attached for the life of the level.
#pragma once

#include <vector>

#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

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
  // How near two ends must be to link, and how far an end reaches for what it touches
  // (measured from kRayBack behind the node).
  static constexpr float kLinkDistance = 0.2f;
  static constexpr float kCoveredDistance = 0.6f;
  static constexpr float kRayBack = 0.2f;
  static constexpr float kWallDistance = 0.5f;
  static constexpr float kMechanismDistance = 0.75f;
  static constexpr float kSymbolDistance = 0.2f;
  // How far past the node a camera ray can still meet what it tests (an end within 0.2, a
  // touch collider's object within 0.6, their boxes reaching a little further).
  static constexpr float kCameraRayBeyond = 1.5f;

  engine::Ref<FeatureSymbolScript> connectedSymbol;
  // Open: no linked end and no symbol.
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
  // One shot: the next mask update does nothing.
  bool emptyTileSet = false;
  // The linked end lies on another face (set with the link).
  bool linkedAcrossEdge = false;

  void Awake() override;
  void Start() override;

  void RaycastForConnectedNode();
  void RaycastForConnectedSymbol();
  // Links cleared, collider on; the rail and the rotator stay.
  void Reset();
  void SetInvisibleMasks();
  // Across an edge between two faces the bend shows the line's state; on one face it only
  // ever hides.
  void AnimateLineBend(EHighlightState stateIn);
  void CheckIsTerminator();
  void SetConnectedNodeScript(ConnectorNodeScript* connectedNodeIn);
  void SetInvisibleMasksEmptyTile();
  // Off until the next Reset.
  void DisableTemp();
  MultiPlaneRotatorConnector* GetMultiPlaneRotator() const { return multiPlaneRotator.get(); }
  MovablePlaneRail* GetMovablePlaneRail() const { return movablePlaneRail.get(); }

 private:
  // The main camera's ray through the node's screen position.
  std::vector<engine::RaycastHit> CameraRayHits() const;
  void ShowCapAndMask(bool cap, bool mask);
  // Both ways.
  void Link(ConnectorNodeScript& other);
};

}  // namespace game
