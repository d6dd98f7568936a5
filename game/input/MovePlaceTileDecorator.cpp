#include "game/input/MovePlaceTileDecorator.h"

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "game/core/LayersAndTags.h"
#include "game/flow/ObjectAnimator.h"

namespace game {

void MovePlaceTileDecorator::Awake() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Where the decoration belongs, not where its fly-in starts.
  ObjectAnimator* animator = GetComponent<ObjectAnimator>();
  const engine::Vector3 at =
      animator && animator->awoken() ? animator->originalPosition : transform().position();
  engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(at));
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
    if (!hit.collider->gameObject().CompareTag(LayersAndTags::Tag::MOVE_PLACE_COLLIDER)) continue;
    // A decoration over a place stays put; the level intro does not wait for it. Only its own
    // flight is taken back from the count: the intro never waits for less than nothing.
    engine::tween::Kill(&transform(), false);
    if (animator) animator->SkipFlight();
    return;
  }
}

}  // namespace game
