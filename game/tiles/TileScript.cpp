/*
 * Gathers a tile's parts and passes the game's requests on to them. Awake caches the components
 * below the tile and the group above it, then ends in ResetState, which ties the tile to the plane
 * it lies on. Mobility changes go through SetMovingTypeTo to the outline and the touch collider;
 * feature work goes to featureInterface. Place lookups share LookForPlaces, which casts one camera
 * ray through the tile and keeps the result while physics state, ray and position stay the same.
 * Parts may be absent, so calls to them check first.
 */
#include "game/tiles/TileScript.h"

#include "engine/Camera.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/RealTouchCollider.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/HighlightSpriteScript.h"
#include "game/tiles/TileBGScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

using engine::Vector3;

namespace {

// A place collider hangs directly below its place; a root object or another kind of parent gives
// null.
MovePlaceTile* PlaceOfCollider(const engine::RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<MovePlaceTile>() : nullptr;
}

}  // namespace

void TileScript::Awake() {
  connectorGroupScript = GetComponentInChildren<ConnectorGroupScript>();
  realTouchCollider = GetComponentInChildren<RealTouchCollider>();
  featureSymbolScript = GetComponentInChildren<FeatureSymbolScript>();
  hands.clear();
  for (HandScript* hand : GetComponentsInChildren<HandScript>()) hands.emplace_back(hand);

  // Rounded before ResetState casts its ray, so the place lookup measures from the final position.
  transform().SetPosition(MathHelper::RoundVector(transform().position(), 2));

  tileTouchCollider = GetComponentInChildren<TileTouchCollider>();
  tileBGScript = GetComponentInChildren<TileBGScript>();
  featureInterface = GetComponentInChildren<IFeature>();

  TileGroupParent = GetComponentInParent<TileGroupScript>();
  // Kept apart for RevertOriginalParent, because RefreshAfterConnectionByHand overwrites
  // TileGroupParent.
  OriginalTileGroupParent = TileGroupParent;

  HighlightSprite = GetComponentInChildren<HighlightSpriteScript>();

  facingDirection = DetectFacingDirection();

  if (tileMovingType == ETileMovingType::STATIONARY_NO_BG && realTouchCollider) {
    realTouchCollider->gameObject().SetActive(false);
  }
  // Awake does not look the outline up itself: the reference must already be stored with the level
  // or set by an earlier call, otherwise the joiner look is skipped.
  if (tileType == ETileType::DOUBLE_JOINER && tileOutlineScript) {
    tileOutlineScript->SetJoinerMaterial();
  }

  // Must stay last: it reads the group, touch collider and feature found above.
  ResetState();
}

void TileScript::Start() {
  tileTwistTest = GetComponentInChildren<TileTwistTest>();
}

// Applies a type without storing it; SetMovingTypeAndActivate also writes tileMovingType, which
// the outline's Awake reads.
void TileScript::SetMovingTypeTo(ETileMovingType typeIn) {
  tileTouchCollider = GetComponentInChildren<TileTouchCollider>();
  tileOutlineScript = GetComponentInChildren<TileOutlineScript>(true);
  // A tile built by code may not have been created yet: look the background up here.
  if (!tileBGScript) tileBGScript = GetComponentInChildren<TileBGScript>();
  if (tileBGScript) tileBGScript->gameObject().SetActive(false);

  TileOutlineScript* outline = tileOutlineScript.get();
  bool unmovable = false;
  switch (typeIn) {
    case ETileMovingType::MOVABLE:
      if (outline) outline->SetMovable();
      unmovable = false;
      break;
    case ETileMovingType::UNMOVABLE:
      if (outline) outline->SetUnmovable();
      unmovable = true;
      break;
    case ETileMovingType::STATIONARY:
      if (outline) outline->SetStationary();
      unmovable = true;
      break;
    case ETileMovingType::STATIONARY_NO_BG:
      if (outline) outline->SetStationaryNoBg();
      unmovable = true;
      break;
    // Wears the unmovable face yet leaves isUnmovable false, as the other rotable type does.
    case ETileMovingType::UNMOVABLE_ROTABLE:
      if (outline) outline->SetUnmovableRotable();
      unmovable = false;
      break;
    case ETileMovingType::MOVABLE_ROTABLE:
      if (outline) outline->SetMovableRotable();
      unmovable = false;
      break;
    default:
      // An unknown type leaves the touch flag as it was, though the background is already off.
      return;
  }
  if (tileTouchCollider) tileTouchCollider->isUnmovable = unmovable;
}

void TileScript::SetMovingTypeAndActivate(ETileMovingType newTypeIn) {
  tileMovingType = newTypeIn;
  SetMovingTypeTo(newTypeIn);
}

void TileScript::TrySetConnectorInvisibleMaskOnRotation() {
  if (featureType != EFeatureType::CONNECTORS || !connectorGroupScript) return;
  connectorGroupScript->CheckConnections();
}

// Moves only the transform; TileGroupParent keeps its value until RefreshAfterConnectionByHand
// reads the hierarchy again.
void TileScript::RevertOriginalParent() {
  if (!OriginalTileGroupParent) return;
  transform().SetParent(&OriginalTileGroupParent->transform());
}

void TileScript::RefreshChwytakOriginalForward() {
  if (tileTwistTest) tileTwistTest->RefreshOriginalForward();
}

const std::vector<engine::RaycastHit>& TileScript::CameraRayHitsThrough(Vector3 world) {
  // The result is a reference, so the empty answer needs a list that outlives the call.
  static const std::vector<engine::RaycastHit> none;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return none;
  return engine::Physics::RaycastAllView(
      camera->ScreenPointToRay(camera->WorldToScreenPoint(world)));
}

const TileScript::PlacesOnRay& TileScript::LookForPlaces() {
  PlacesOnRay& kept = placesOnRay;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    kept = {};
    return kept;
  }
  const Vector3 position = transform().position();
  const engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(position));
  const uint64_t version = engine::Physics::stateVersion();
  // The ray is compared as well because a camera move changes it while the tile rests.
  if (kept.physicsVersion == version && kept.position == position && kept.rayOrigin == ray.origin &&
      kept.rayDirection == ray.direction)
    return kept;
  kept.physicsVersion = version;
  kept.position = position;
  kept.rayOrigin = ray.origin;
  kept.rayDirection = ray.direction;
  kept.under = nullptr;
  kept.places.clear();
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAllView(ray)) {
    if (!hit.collider->gameObject().CompareTag(LayersAndTags::Tag::MOVE_PLACE_COLLIDER)) continue;
    MovePlaceTile* place = PlaceOfCollider(hit);
    if (!place) continue;
    kept.places.emplace_back(place);
    // Being on the ray is not enough: a place 0.3 away counts as under the tile, one a full cell
    // (1.0) away does not. If several are near enough, the last in hit order wins; the loop goes
    // on because RaycastForMovePlace needs every place.
    if (Vector3::Distance(hit.transform().position(), position) < placeUnderTileDistance)
      kept.under = place;
  }
  return kept;
}

MovePlaceTile* TileScript::GetMoveTileUnder() {
  return LookForPlaces().under.get();
}

void TileScript::UpdateTileTypeInEditor(ETileType tileTypeIn) {
  tileType = tileTypeIn;
  ActivateTileTypeInEditor(tileTypeIn);
}

void TileScript::ActivateTileTypeInEditor(ETileType tileTypeIn) {
  tileType = tileTypeIn;
  if (!tileBGScript) tileBGScript = GetComponentInChildren<TileBGScript>();
  if (tileBGScript) tileBGScript->gameObject().SetActive(false);
  if (!tileOutlineScript) tileOutlineScript = GetComponentInChildren<TileOutlineScript>(true);
  // Types without a mesh of their own, such as HALF, pass null, which empties the renderer.
  if (tileOutlineScript) tileOutlineScript->SetMesh(GetMeshFromTileType(tileTypeIn));
}

engine::Mesh* TileScript::GetMeshFromTileType(ETileType tileTypeIn) const {
  switch (tileTypeIn) {
    case ETileType::SINGLE:
      return engine::Resources::LoadMesh("Models/domino_solid_complex_2");
    case ETileType::DOUBLE:
      return engine::Resources::LoadMesh("Models/domino_solid_complex_double");
    case ETileType::DOUBLE_JOINER:
      return engine::Resources::LoadMesh("Models/domino_solid_complex_double_joiner");
    default:
      return nullptr;
  }
}

FeatureSymbolScript* TileScript::GetSymbol() {
  return featureSymbolScript.get();
}

void TileScript::RefreshAfterConnectionByHand() {
  TileGroupParent = GetComponentInParent<TileGroupScript>();
}

EDirection TileScript::DetectFacingDirection() {
  // Without a level manager the board counts as a 3D one.
  GameManagerScript* manager = GameManagerScript::Get();
  if (manager && !manager->is3D) return EDirection::TWO_D;

  // Rounding absorbs small tilts: a forward of (0.02, -0.99, 0) becomes (0, -1, 0) and gives
  // Y_FRONT. Any direction not matched below, strongly tilted ones included, ends as X_BACK. In 2D
  // currentUp is left unwritten.
  currentUp = MathHelper::RoundVector(transform().forward(), 1);
  if (currentUp == Vector3(0, -1, 0)) return EDirection::Y_FRONT;
  if (currentUp == Vector3(-1, 0, 0)) return EDirection::X_FRONT;
  if (currentUp == Vector3(0, 0, 1)) return EDirection::Z_FRONT;
  return EDirection::X_BACK;
}

void TileScript::SetActiveRotator(bool state) {
  // Two scale tweens on one transform would fight, so a running one ends first.
  engine::tween::Kill(&transform());
  // Overrides what SetMovingTypeTo wrote, whichever type the tile has.
  if (tileTouchCollider) tileTouchCollider->isUnmovable = !state;
  if (state) {
    engine::tween::Scale(transform(), Vector3(1, 1, 1), 0.4f).SetEase(engine::Ease::IN_ELASTIC);
  } else {
    engine::tween::Scale(transform(), Vector3(0.5f, 0.5f, 0.5f), 0.4f)
        .SetEase(engine::Ease::OUT_EXPO);
  }
}

void TileScript::BreakConnectionsOnMove(bool includeWallsCheck) {
  if (featureInterface) featureInterface->BreakConnectionsOnMove(includeWallsCheck);
}

void TileScript::ResetSFXState() {
  if (featureSymbolScript) featureSymbolScript->ResetSFXState();
}

void TileScript::ResetState() {
  if (MovePlaceTile* place = GetMoveTileUnder()) {
    if (PlaneAreaScript* planeArea = place->GetPlaneArea()) planeArea->AddTileWithRotator(this);
    // A tile lying on another plane's place takes its whole group into that plane.
    engine::Transform* board = place->transform().parent();
    // The expected hierarchy is plane, board, place, with the plane's Tiles child holding the
    // groups.
    engine::Transform* plane = board ? board->parent() : nullptr;
    engine::Transform* tilesContainer = plane ? plane->Find("Tiles") : nullptr;
    if (tilesContainer && TileGroupParent) {
      TileGroupParent->transform().SetParent(tilesContainer);
    }
  }

  // GetMinDistanceInDirection switches off the colliders of other groups' joiners in a slide's
  // way; here each tile turns its own back on.
  if (tileTouchCollider) {
    engine::BoxCollider* box = tileTouchCollider->collider.get();
    if (!box) box = tileTouchCollider->GetComponent<engine::BoxCollider>();
    if (box) box->SetEnabled(true);
  }

  // The tile may have turned since the last reset; its facing is renewed before the feature
  // resets.
  facingDirection = DetectFacingDirection();

  if (featureInterface) featureInterface->ResetState();
}

void TileScript::ResetTileVectorsAfterRotation() {
  if (featureInterface) featureInterface->ResetTileVectorsAfterRotation();
}

// Leaves `connected` untouched for connector tiles and tiles without a feature, so the caller must
// set it beforehand.
void TileScript::CheckConnections(bool& connected) {
  // Connector tiles are checked through their connector groups.
  if (featureType == EFeatureType::CONNECTORS) return;
  if (featureInterface) featureInterface->CheckConnections(connected);
}

// Flags the places on every call, even when LookForPlaces answers from its kept result. No
// distance limit applies: with places 0.1 and 3 away, hit in that order, it returns the second,
// while GetMoveTileUnder returns the first.
MovePlaceTile* TileScript::RaycastForMovePlace() {
  MovePlaceTile* last = nullptr;
  for (const engine::Ref<MovePlaceTile>& place : LookForPlaces().places) {
    if (!place) continue;
    place->isTileOnPlace = true;
    last = place.get();
  }
  return last;
}

}  // namespace game
