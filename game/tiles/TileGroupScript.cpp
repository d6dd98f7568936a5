#include "game/tiles/TileGroupScript.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/core/GameManagerScript.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/symbols/WallScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

using engine::Vector3;

namespace {

// A release this close to the press (viewport units) is a click.
constexpr float kClickDistance = 0.03f;

Vector3 PointerViewportPosition() {
  Vector3 screen = engine::Input::mousePosition();
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ScreenToViewportPoint(screen) : screen;
}

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r == item; });
}

}  // namespace

void TileGroupScript::Awake() {
  originalLocalPosition = transform().localPosition();
  walls.clear();
  for (WallScript* wall : GetComponentsInChildren<WallScript>()) walls.emplace_back(wall);
  connectedGroups.clear();
  possibleMoveTiles.clear();
  Tiles.clear();
  RefreshTiles();
  superOriginalParent = transform().parent();
  tileGroupGhostsNew.clear();
}

void TileGroupScript::Start() {
  tileTwistTest = GetComponentInChildren<TileTwistTest>();
}

void TileGroupScript::Update() {
  if (!isDrag) return;

  // A pointer no longer down was released, also when the release came in the frame of the press,
  // before this group took the touch.
  if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
    isDrag = false;
    if (isAnimating) {
      // The move's end finishes the action.
      handleMouseUpAfterAnimation = true;
      return;
    }
    if (TileTouchCollider* touched = draggedTile.get()) touched->HandleMouseUp(ReleaseIsClick());
    draggedTile.reset();
    ResetTouchColliders();
    return;
  }

  if (!handleMouseUpAfterAnimation && !isOnlyClick) RaycastForNewMovePosition();
}

bool TileGroupScript::ReleaseIsClick() const {
  return engine::Vector2::Distance(TouchDownPosition.xy(), PointerViewportPosition().xy()) <=
         kClickDistance;
}

bool TileGroupScript::IsOnRotatingPlaneArea() {
  // Asked at the end of every move: with no board in motion there is nothing to look up.
  if (GameManagerScript* manager = GameManagerScript::Get();
      manager && manager->IsRotatingPivotAreasComplete())
    return false;
  TileScript* first = Tiles.empty() ? nullptr : Tiles.front().get();
  MovePlaceTile* place = first ? first->GetMoveTileUnder() : nullptr;
  PlaneAreaScript* planeArea = place ? place->GetPlaneArea() : nullptr;
  PivotAreaPointScript* pivot = planeArea ? planeArea->pivotAreaPointScript.get() : nullptr;
  return pivot && pivot->isRotating;
}

void TileGroupScript::RefreshIsOnSinglePlane() {
  isOnSinglePlane = true;

  std::vector<engine::Ref<TileScript>> tiles;
  for (const engine::Ref<TileGroupScript>& group : connectedGroups) {
    if (!group) continue;
    tiles.insert(tiles.end(), group->Tiles.begin(), group->Tiles.end());
  }
  tiles.insert(tiles.end(), Tiles.begin(), Tiles.end());

  // The first tile that stands on a place gives the plane to compare with.
  engine::Transform* reference = nullptr;
  for (const engine::Ref<TileScript>& tile : tiles) {
    if (!tile) continue;
    MovePlaceTile* place = tile->GetMoveTileUnder();
    if (!place) continue;
    if (PlaneAreaScript* planeArea = place->GetPlaneArea()) planeArea->AddTile(tile.get());
    engine::Transform* board = place->transform().parent();
    if (!reference) {
      reference = board;
    } else if (board != reference) {
      isOnSinglePlane = false;
    }
  }
}

void TileGroupScript::ResetTileVectorsAfterRotation() {
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile) tile->ResetTileVectorsAfterRotation();
}

void TileGroupScript::RefreshTiles() {
  for (TileScript* tile : GetComponentsInChildren<TileScript>()) AddToGroup(tile);
}

void TileGroupScript::AddToGroup(TileScript* tileScriptIn) {
  if (!tileScriptIn || Contains(Tiles, tileScriptIn)) return;
  Tiles.emplace_back(tileScriptIn);
  tileScriptIn->transform().SetParent(&transform());
  tileScriptIn->RefreshAfterConnectionByHand();
}

void TileGroupScript::RemoveFromGroup(TileScript* tileScriptIn) {
  auto it = std::find_if(Tiles.begin(), Tiles.end(),
                         [&](const engine::Ref<TileScript>& t) { return t == tileScriptIn; });
  if (!tileScriptIn || it == Tiles.end()) return;
  Tiles.erase(it);
  tileScriptIn->RevertOriginalParent();
  tileScriptIn->RefreshAfterConnectionByHand();
}

void TileGroupScript::UngroupAfterAction(TileTouchCollider* callingTouchColliderIn) {
  GroupCascade(false);
  if (callingTouchColliderIn) callingTouchColliderIn->ResetAfterAction();
}

void TileGroupScript::AddConnectedGroup(TileGroupScript* groupIn) {
  if (groupIn) connectedGroups.emplace_back(groupIn);
}

void TileGroupScript::RemoveConnectedGroup(TileGroupScript* groupIn) {
  auto it = std::find_if(connectedGroups.begin(), connectedGroups.end(),
                         [&](const engine::Ref<TileGroupScript>& g) { return g == groupIn; });
  if (it != connectedGroups.end()) connectedGroups.erase(it);
}

void TileGroupScript::AddToCascadingParent(TileGroupScript* groupParentIn) {
  if (!groupParentIn) return;
  // The root is reached through its partners' lists too; it keeps its own parent.
  if (groupParentIn != this) transform().SetParent(&groupParentIn->transform());
  wasAddedToCascade = true;
  std::vector<engine::Ref<TileGroupScript>> partners = connectedGroups;
  for (const engine::Ref<TileGroupScript>& group : partners) {
    if (group && !group->wasAddedToCascade) group->AddToCascadingParent(groupParentIn);
  }
}

void TileGroupScript::RemoveFromCascadingParent() {
  transform().SetParent(superOriginalParent.get());
  startedSearchForDirection = false;
  wasAddedToCascade = false;
  std::vector<engine::Ref<TileGroupScript>> partners = connectedGroups;
  for (const engine::Ref<TileGroupScript>& group : partners) {
    if (group && group->wasAddedToCascade) group->RemoveFromCascadingParent();
  }
}

void TileGroupScript::GroupCascade(bool clickDown) {
  std::vector<engine::Ref<TileGroupScript>> partners = connectedGroups;
  if (clickDown) {
    for (const engine::Ref<TileGroupScript>& group : partners)
      if (group) group->AddToCascadingParent(this);
  } else {
    // The linked action is over: the ghosts it planned here and the way it dragged go with the
    // link, since the action ends on whichever tile's own group it was handed to.
    RemoveRotationGhostTiles();
    lastDragDirection = Vector3::zero();
    for (const engine::Ref<TileGroupScript>& group : partners)
      if (group) group->RemoveFromCascadingParent();
    std::vector<engine::Ref<TileScript>> tiles = Tiles;
    for (const engine::Ref<TileScript>& tile : tiles) {
      if (!tile) continue;
      RemoveFromGroup(tile.get());
      tile->ResetState();
    }
  }
  RefreshTiles();
}

void TileGroupScript::AddToMultiKeyDictionary(Vector3 key, const TileToDirectionDistance& value,
                                              DirectionDistanceMap& dictIn) {
  for (auto& entry : dictIn) {
    if (entry.first == key) {
      entry.second.push_back(value);
      return;
    }
  }
  dictIn.emplace_back(key, std::vector<TileToDirectionDistance>{value});
}

void TileGroupScript::AddPossibleMoveTiles(const std::vector<MovePlaceTile*>& places) {
  for (MovePlaceTile* place : places)
    if (place && !Contains(possibleMoveTiles, place)) possibleMoveTiles.emplace_back(place);
}

TileScript* TileGroupScript::GetSecondTile(TileScript* firstTile) {
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile && tile != firstTile) return tile.get();
  return nullptr;
}

void TileGroupScript::ResetTouchColliders() {
  startedSearchForDirection = false;
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile || !tile->tileTouchCollider) continue;
    // The touch collider keeps no drag flag of its own; the place is all it forgets.
    tile->tileTouchCollider->currentMPT.reset();
  }
}

void TileGroupScript::HandleTouchDown() {
  TouchDownPosition = PointerViewportPosition();
  // The drag counts from where the pointer went down: the group looks at the pointer only in
  // the next frame, when a flick may already have ended.
  initDragStartPosition = UtilHelper::GetPointerWorldPosition();
  startedSearchForDirection = true;
  isFirstDrag = true;
  isDrag = true;
}

}  // namespace game
