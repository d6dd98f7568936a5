/*
 * Finds what a connector end meets and dresses the end to match. One search follows the camera's
 * line of sight through the node to find another end, the other follows the node's own right to
 * find a wall, mechanism or symbol. Their results are stored on the node, where SetInvisibleMasks
 * reads the link and the symbol to choose cap and mask. Reset clears both before the next search,
 * and hides the bends while the link to the partner still exists.
 */
#include "game/networks/ConnectorNodeScript.h"

#include <string>

#include "engine/Camera.h"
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
  // The collider sits on a child of the object that carries the component.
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

  // The hierarchy is fixed: the group is two parents up and the tile five.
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
    // Also reached when no tile was found.
    isConnectorMovable = true;
  }
}

void ConnectorNodeScript::Start() {
  RaycastForConnectedNode();
  SetInvisibleMasks();
  // The whole object goes off, so a later request to show the mask on such an end has no visible
  // effect.
  if (!isConnectorMovable && connectorInvisibleMask)
    connectorInvisibleMask->gameObject().SetActive(false);
}

std::vector<engine::RaycastHit> ConnectorNodeScript::CameraRayHits() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const Vector3 position = transform().position();
  // The ray passes through the node's place on the screen, so it meets whatever the player sees at
  // that spot, on other faces too.
  const engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(position));
  // What lies farther along than the touch colliders round the node cannot count.
  const float reach = Vector3::Dot(position - ray.origin, ray.direction) + kCameraRayBeyond;
  return engine::Physics::RaycastAll(ray, reach);
}

void ConnectorNodeScript::RaycastForConnectedNode() {
  const Vector3 position = transform().position();
  bool covered = false;
  for (const engine::RaycastHit& hit : CameraRayHits()) {
    if (!hit.collider || &hit.gameObject() == &gameObject()) continue;
    const float distance = Vector3::Distance(position, hit.transform().position());
    if (hit.gameObject().CompareTag(Tag::CONNECTOR_NODE)) {
      ConnectorNodeScript* other = hit.gameObject().GetComponent<ConnectorNodeScript>();
      // Lying on one line of sight is not enough: the ends must also be close in space, or ends at
      // different depths that only overlap on screen would link.
      if (other && distance < kLinkDistance) {
        Link(*other);
        return;
      }
    } else if (hit.gameObject().CompareTag(Tag::TOUCH_COLLIDER) && distance < kCoveredDistance) {
      // Does not end the search, as an end later in the list may still link. If none does, cap and
      // mask stay as they are.
      covered = true;
    }
  }
  if (!covered) SetInvisibleMasks();
}

// Looks along the node's right, starting `kRayBack` behind it. Hit distances count from that
// starting point, so the limits compared with them include the step back.
void ConnectorNodeScript::RaycastForConnectedSymbol() {
  const engine::Transform& t = transform();
  // Nothing farther than a mechanism's reach can qualify.
  const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
      t.position() - t.right() * kRayBack, t.right(), kMechanismDistance);
  // The whole list is searched for walls before anything else, so a near wall wins wherever it
  // stands among the hits. A wall directly under this node is ignored.
  for (const engine::RaycastHit& hit : hits) {
    if (hit.collider && hit.gameObject().CompareTag(Tag::WALL_ON_TILE_COLLIDER) &&
        hit.transform().parent() != &t && hit.distance <= kWallDistance) {
      // A wall cuts the end off.
      SetInvisibleMasks();
      return;
    }
  }
  // The first hit that qualifies ends the search. One with the right tag but no matching component
  // on its parent is passed over, and an end marked as touching a rotator or rail takes no symbol.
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
  // Both bends must be hidden before the link is cleared, because AnimateLineBend does nothing on
  // an unlinked end.
  AnimateLineBend(EHighlightState::OFF);
  if (ConnectorNodeScript* linked = connectedNodeScript.get())
    linked->AnimateLineBend(EHighlightState::OFF);
  // Undoes DisableTemp.
  if (collider) collider->SetEnabled(true);
  wasChecked = false;
  connectedSymbol = nullptr;
  connectedNodeScript = nullptr;
  linkedAcrossEdge = false;
}

void ConnectorNodeScript::AnimateLineBend(EHighlightState stateIn) {
  if (!connectedNodeScript || !connectorLineBend) return;
  // OFF hides the bend wherever the ends meet; a shown state only crosses an edge.
  if (stateIn == EHighlightState::OFF || linkedAcrossEdge)
    connectorLineBend->AnimateConnected(stateIn, 0);
}

void ConnectorNodeScript::Link(ConnectorNodeScript& other) {
  // Ends on one face share a forward direction; (0, 0, -1) against (0, 1, 0) means the link turns
  // an edge, and only then can a bend be shown.
  const bool acrossEdge = !Same(transform().forward(), other.transform().forward());
  other.connectedNodeScript = this;
  other.linkedAcrossEdge = acrossEdge;
  // The other end's link is set by now, so it gives up its cap and mask without waiting for its
  // own search.
  other.SetInvisibleMasks();
  connectedNodeScript = &other;
  linkedAcrossEdge = acrossEdge;
  SetInvisibleMasks();
}

void ConnectorNodeScript::ShowCapAndMask(bool cap, bool mask) {
  if (connectorMeshTerminator) connectorMeshTerminator->SetShown(cap);
  if (connectorInvisibleMask) connectorInvisibleMask->SetShown(mask);
}

void ConnectorNodeScript::SetInvisibleMasks() {
  // The look set for an empty tile survives exactly one call; the next one chooses afresh.
  if (emptyTileSet) {
    emptyTileSet = false;
    return;
  }
  // Only another end or a symbol closes an end; one that touches just a rotator or rail still
  // counts as open.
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
    // With right at (1, 0, 0), a movable end shows neither piece, and one on an empty tile shows
    // the cap alone. Directions outside the six listed leave both pieces unchanged.
    ShowCapAndMask(!movable, false);
  }
}

// Looks for a nearby end only, so a symbol does not matter here, unlike in SetInvisibleMasks.
// Links, cap and mask stay untouched.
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

// Sets this side only; the partner keeps its own link. Null unlinks the end, which may then show
// its cap or mask again.
void ConnectorNodeScript::SetConnectedNodeScript(ConnectorNodeScript* connectedNodeIn) {
  connectedNodeScript = connectedNodeIn;
  linkedAcrossEdge =
      connectedNodeIn && !Same(transform().forward(), connectedNodeIn->transform().forward());
  SetInvisibleMasks();
}

void ConnectorNodeScript::SetInvisibleMasksEmptyTile() {
  // Makes the next SetInvisibleMasks call leave this look alone.
  emptyTileSet = true;
  ShowCapAndMask(true, true);
  if (connectorInvisibleMask) connectorInvisibleMask->ChangeToEmptyTilePosition(true);
}

void ConnectorNodeScript::DisableTemp() {
  if (collider) collider->SetEnabled(false);
}

}  // namespace game
