#include "game/input/MovePlaceTileDecorator.h"

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "game/core/LayersAndTags.h"

namespace game {

void MovePlaceTileDecorator::Awake() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(transform().position()));
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
    if (!hit.collider->gameObject().CompareTag(LayersAndTags::Tag::MOVE_PLACE_COLLIDER)) continue;
    // A decoration over a place stays put; the level intro does not wait for it.
    engine::tween::Kill(&transform(), false);
    return;
  }
}

}  // namespace game
