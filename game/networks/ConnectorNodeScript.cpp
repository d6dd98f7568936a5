#include "game/networks/ConnectorNodeScript.h"

#include <string>

#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorInvisibleMask.h"
#include "game/networks/ConnectorLineBend.h"
#include "game/networks/ConnectorMeshTerminator.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;
using Tag = LayersAndTags::Tag;

namespace {

engine::Transform* Ancestor(engine::Transform& t, int levels) {
  engine::Transform* a = &t;
  for (int i = 0; i < levels && a; ++i) a = a->parent();
  return a;
}

template <class T>
T* OnParentOf(const engine::RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

bool Same(Vector3 a, Vector3 b) {
  return MathHelper::CompareVectorsRoundTo(a, b, 1);
}

}  // namespace

void ConnectorNodeScript::Awake() {
  collider = GetComponent<engine::BoxCollider>();
  connectorMeshTerminator = GetComponentInChildren<ConnectorMeshTerminator>(true);
  connectorInvisibleMask = GetComponentInChildren<ConnectorInvisibleMask>(true);
  connectorLineBend = GetComponentInChildren<ConnectorLineBend>(true);
  meshRenderer = GetComponent<engine::MeshRenderer>();
  if (meshRenderer) meshRenderer->SetEnabled(false);

  engine::Transform* group = Ancestor(transform(), 2);
  connectorGroupParent = group ? group->gameObject().GetComponent<ConnectorGroupScript>() : nullptr;
  engine::Transform* tile = Ancestor(transform(), 5);
  tileParent = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;

  if (tileParent && tileParent->GetTileMovingType() == ETileMovingType::STATIONARY_NO_BG) {
    if (connectorInvisibleMask) {
      engine::Transform& mask = connectorInvisibleMask->transform();
      const Vector3 p = mask.localPosition();
      mask.SetLocalPosition({ConnectorInvisibleMask::kEmptyTileLocalX, p.y, p.z});
    }
  } else {
    isConnectorMovable = true;
  }
}

void ConnectorNodeScript::Start() {
  RaycastForConnectedNode();
  SetInvisibleMasks();
  if (!isConnectorMovable && connectorInvisibleMask)
    connectorInvisibleMask->gameObject().SetActive(false);
}

std::vector<engine::RaycastHit> ConnectorNodeScript::CameraRayHits() const {
  return TileScript::CameraRayHitsThrough(transform().position());
}

void ConnectorNodeScript::RaycastForConnectedNode() {
  const Vector3 position = transform().position();
  bool covered = false;
  for (const engine::RaycastHit& hit : CameraRayHits()) {
    if (!hit.collider || &hit.gameObject() == &gameObject()) continue;
    const float distance = Vector3::Distance(position, hit.transform().position());
    if (hit.gameObject().CompareTag(Tag::CONNECTOR_NODE)) {
      ConnectorNodeScript* other = hit.gameObject().GetComponent<ConnectorNodeScript>();
      if (other && distance < kLinkDistance) {
        other->connectedNodeScript = this;
        other->SetInvisibleMasks();
        connectedNodeScript = other;
        SetInvisibleMasks();
        return;
      }
    } else if (hit.gameObject().CompareTag(Tag::TOUCH_COLLIDER) && distance < kCoveredDistance) {
      covered = true;
    }
  }
  if (!covered) SetInvisibleMasks();
}

void ConnectorNodeScript::RaycastForConnectedSymbol() {
  const engine::Transform& t = transform();
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(t.position() - t.right() * kRayBack, t.right());
  for (const engine::RaycastHit& hit : hits) {
    if (hit.collider && hit.gameObject().CompareTag(Tag::WALL_ON_TILE_COLLIDER) &&
        hit.transform().parent() != &t && hit.distance <= kWallDistance) {
      // A wall cuts the end off.
      SetInvisibleMasks();
      return;
    }
  }
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    const engine::GameObject& go = hit.gameObject();
    if (go.CompareTag(Tag::MOVABLE_PLANE_RAIL) && hit.distance <= kMechanismDistance) {
      if (MovablePlaneRail* rail = OnParentOf<MovablePlaneRail>(hit)) {
        movablePlaneRail = rail;
        isMovablePlaneRailTerminator = true;
        break;
      }
    } else if (go.CompareTag(Tag::MULTI_PLANE_ROTATOR_COLLIDER) &&
               hit.distance <= kMechanismDistance) {
      if (MultiPlaneRotatorConnector* rotator = OnParentOf<MultiPlaneRotatorConnector>(hit)) {
        multiPlaneRotator = rotator;
        isMultiPlaneConnectorTerminator = true;
        break;
      }
    } else if (go.CompareTag(Tag::FEATURE_SYMBOL) && hit.distance <= kSymbolDistance &&
               !isMultiPlaneConnectorTerminator && !isMovablePlaneRailTerminator) {
      if (FeatureSymbolScript* symbol = OnParentOf<FeatureSymbolScript>(hit)) {
        connectedSymbol = symbol;
        break;
      }
    }
  }
  SetInvisibleMasks();
}

void ConnectorNodeScript::Reset() {
  AnimateLineBend(EHighlightState::OFF);
  if (ConnectorNodeScript* linked = connectedNodeScript.get())
    linked->AnimateLineBend(EHighlightState::OFF);
  if (collider) collider->SetEnabled(true);
  wasChecked = false;
  connectedSymbol = nullptr;
  connectedNodeScript = nullptr;
}

void ConnectorNodeScript::AnimateLineBend(EHighlightState stateIn) {
  ConnectorNodeScript* linked = connectedNodeScript.get();
  if (!linked || !connectorLineBend) return;
  if (Same(transform().forward(), linked->transform().forward())) {
    if (stateIn == EHighlightState::OFF) connectorLineBend->AnimateConnected(stateIn, 0);
    return;
  }
  connectorLineBend->AnimateConnected(stateIn, 0);
}

void ConnectorNodeScript::ShowCapAndMask(bool cap, bool mask) {
  if (connectorMeshTerminator) connectorMeshTerminator->SetShown(cap);
  if (connectorInvisibleMask) connectorInvisibleMask->SetShown(mask);
}

void ConnectorNodeScript::SetInvisibleMasks() {
  if (emptyTileSet) {
    emptyTileSet = false;
    return;
  }
  isTerminator = !connectedNodeScript && !connectedSymbol;
  if (dontCheckInvisibleMask || !isTerminator) {
    ShowCapAndMask(false, false);
    return;
  }
  // Ends facing away from the camera take the mask; on an empty tile the others take the cap.
  const Vector3 right = transform().right();
  const bool movable = isConnectorMovable;
  if (Same(right, {-1, 0, 0}) || Same(right, {0, 0, 1}) || Same(right, {0, -1, 0})) {
    ShowCapAndMask(false, true);
  } else if (Same(right, {1, 0, 0}) || Same(right, {0, 0, -1}) || Same(right, {0, 1, 0})) {
    ShowCapAndMask(!movable, false);
  }
}

void ConnectorNodeScript::CheckIsTerminator() {
  isTerminator = true;
  const Vector3 position = transform().position();
  for (const engine::RaycastHit& hit : CameraRayHits()) {
    if (!hit.collider || &hit.gameObject() == &gameObject()) continue;
    if (hit.gameObject().CompareTag(Tag::CONNECTOR_NODE) &&
        Vector3::Distance(position, hit.transform().position()) < kLinkDistance)
      isTerminator = false;
  }
}

void ConnectorNodeScript::SetConnectedNodeScript(ConnectorNodeScript* connectedNodeIn) {
  connectedNodeScript = connectedNodeIn;
  SetInvisibleMasks();
}

void ConnectorNodeScript::SetInvisibleMasksEmptyTile() {
  emptyTileSet = true;
  ShowCapAndMask(true, true);
  if (connectorInvisibleMask) connectorInvisibleMask->ChangeToEmptyTilePosition(true);
}

void ConnectorNodeScript::DisableTemp() {
  if (collider) collider->SetEnabled(false);
}

}  // namespace game
