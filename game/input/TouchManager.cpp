#include "game/input/TouchManager.h"

#include <limits>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/UtilHelper.h"
#include "game/flow/UIScript.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;
using Tag = LayersAndTags::Tag;

namespace {

bool IsNotMovable(ETileMovingType type) {
  return type == ETileMovingType::UNMOVABLE || type == ETileMovingType::STATIONARY ||
         type == ETileMovingType::STATIONARY_NO_BG;
}

}  // namespace

TouchManager* TouchManager::Get() {
  return engine::FindSingleton<TouchManager>();
}

TileTouchCollider* TouchManager::RaycastForTile() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  const engine::Ray ray = cam->ScreenPointToRay(Vector3(engine::Input::mousePosition()));
  TileTouchCollider* result = nullptr;
  float best = 100;
  // Nearest first, so the pick depends on what the ray meets, not on which tile was made first.
  for (const engine::RaycastHit& hit :
       UtilHelper::GetSortedListFromArray(engine::Physics::RaycastAll(ray))) {
    engine::GameObject& object = hit.gameObject();
    if (object.CompareTag(Tag::TOUCH_COLLIDER)) {
      TileTouchCollider* candidate = object.GetComponent<TileTouchCollider>();
      TileScript* tile = candidate ? candidate->TileParent.get() : nullptr;
      if (!tile) continue;
      // A movable tile's own collider wins at once.
      if (!IsNotMovable(tile->tileMovingType)) return candidate;
      result = candidate;
      if (candidate->isUnmovable && !candidate->featureTouch.gripsWhenUnmovable) result = nullptr;
    } else if (object.CompareTag(Tag::REAL_TOUCH_COLLIDER)) {
      engine::Transform* parent = hit.transform().parent();
      if (!parent) continue;
      const float d = Vector3::Distance(hit.point, parent->position());
      if (!(d < best)) continue;
      TileTouchCollider* candidate =
          parent->gameObject().GetComponentInChildren<TileTouchCollider>();
      TileScript* tile = candidate ? candidate->TileParent.get() : nullptr;
      if (!tile) continue;
      // A fixed tile nearest to the press takes it too, for nothing: a movable tile further
      // from where the ray meets it must not win through it.
      const bool refused = IsNotMovable(tile->tileMovingType) && candidate->isUnmovable &&
                           !candidate->featureTouch.gripsWhenUnmovable;
      result = refused ? nullptr : candidate;
      best = d;
    }
  }
  return result;
}

bool TouchManager::TryTouchTile() {
  TileTouchCollider* picked = RaycastForTile();
  if (!picked) return false;
  touchedTileCollider = picked;
  pressedTileCollider = picked;
  picked->HandleMouseDown();
  return true;
}

void TouchManager::HandleBackKey() {
  UIScript* ui = UIScript::Get();
  if (!ui) return;
  // With the menu open the back key leaves the game (to the background, not quitting).
  if (ui->isMenuVisible)
    engine::Application::MoveTaskToBack();
  else
    ui->ToggleMenu();
}

void TouchManager::Update() {
  GameManagerScript* manager = GameManagerScript::Get();
  if (isTouchLock || (manager && manager->isTileDrag)) return;

  if (engine::Input::GetKeyDown(engine::Key::ESCAPE)) HandleBackKey();

  if (engine::Input::GetMouseButtonDown(0)) {
    // A press on the menu's buttons or screen belongs to them, until it is released.
    pressOnUI_ = engine::EventSystem::PressBeganOverUI();
    if (!pressOnUI_) TryTouchTile();
    isTouch = true;
  }
  // Only a pointer that is down may start or hand over a touch. One that went up while an
  // action owned the input was released unseen: that counts as its release now.
  const bool held = engine::Input::GetMouseButton(0);
  if (isTouch && held && !pressOnUI_) HoldTouch(manager);
  if (engine::Input::GetMouseButtonUp(0) || (isTouch && !held)) {
    isTouch = false;
    pressOnUI_ = false;
    if (TileTouchCollider* touched = touchedTileCollider.get())
      touched->SetDidMoveInAllTouchColliders(false);
    touchedTileCollider.reset();
  }
}

void TouchManager::HoldTouch(GameManagerScript* manager) {
  TileTouchCollider* touched = touchedTileCollider.get();
  if (!touched) {
    TryTouchTile();
    return;
  }
  if (touched->didMoveGlobal) return;
  TileScript* tile = touched->TileParent.get();
  TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
  if (!tile || !group || tile->IsFreeInDirection(group->lastDragDirection)) return;
  if (TileTouchCollider* picked = RaycastForTile()) {
    if (manager) manager->SetIsTileDrag(false);
    group->ResetWithoutOnMoveComplete();
    touchedTileCollider = picked;
    pressedTileCollider = picked;
    picked->HandleMouseDown();
  }
}

}  // namespace game
