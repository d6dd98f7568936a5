/*
 * Moves an area from a point off its board to its resting place while a ripple fades, then drops
 * the deformers. Awake stores the resting place and moves the area away, and Start tweens it back,
 * so a change of side has to come between the two.
 */
#include "game/presentation/MPTCombinedMovableArea.h"

#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PrefsConfig.h"

namespace game {

// With the position at z = 0 and forward (0, 0, 1), `up` gives z = -10 and otherwise z = 10.
engine::Vector3 MPTCombinedMovableArea::StartOf(engine::Vector3 position, engine::Vector3 forward,
                                                bool up) {
  return up ? position - forward * kFlyDistance : position + forward * kFlyDistance;
}

void MPTCombinedMovableArea::Awake() {
  originalPosition = transform().position();
  originalLocalPosition = transform().localPosition();
  ripple = GetComponent<engine::RippleModifier>();
  deformDriver = GetComponent<engine::ModifierHost>();
  if (!ripple) AttachDeformers();
  PlaceAtStart();
}

void MPTCombinedMovableArea::PlaceAtStart() {
  // The board's forward is its local +z.
  const engine::Transform* board = transform().parent();
  targetPosition =
      StartOf(originalPosition, board ? board->forward() : transform().forward(), fromUp);
  // Seen from the board its own forward is (0, 0, 1), so the local offset needs no rotation.
  // Without a board, local and world positions are the same.
  targetLocalPosition =
      board ? StartOf(originalLocalPosition, engine::Vector3::forward(), fromUp) : targetPosition;
  transform().SetLocalPosition(targetLocalPosition);
}

void MPTCombinedMovableArea::AttachDeformers() {
  const GameManagerScript* manager = GameManagerScript::Get();
  // Both the stored preference and the manager's flag must be set; without a manager the ripple is
  // attached.
  const bool overridden =
      engine::Prefs::file().GetInt(PrefsConfig::OVERRIDE_LEVEL_IN_ANIMATION, 0) == 1 && manager &&
      manager->overrideLevelInAnimation;
  if (overridden) return;
  if (!deformDriver) deformDriver = gameObject().AddComponent<engine::ModifierHost>();
  ripple = gameObject().AddComponent<engine::RippleModifier>();
}

void MPTCombinedMovableArea::Start() {
  engine::tween::LocalMove(transform(), originalLocalPosition, kFlySeconds)
      .SetEase(engine::Ease::OUT_CIRC);
  engine::RippleModifier* r = ripple.get();
  if (!r) return;
  r->flex = kStartFlex;
  r->amplitude = amp;
  r->wave = wave;
  r->animate = true;
  r->speed = speed;
  // The flex runs from 10 down to `flex` in the same 2 seconds as the move, so the wobble ends as
  // the area arrives.
  engine::tween::To([r] { return r->flex; }, [r](float x) { r->flex = x; }, flex, kFlySeconds, r)
      .OnComplete([this] {
        // Read again instead of using `r`, because RemoveDeformers may have cleared the reference
        // meanwhile.
        if (engine::RippleModifier* settled = ripple.get()) {
          settled->animate = false;
          settled->amplitude = 0;
        }
        RemoveDeformers();
      });
}

void MPTCombinedMovableArea::RemoveDeformers() {
  if (ripple) engine::Destroy(ripple.get());
  if (deformDriver) engine::Destroy(deformDriver.get());
  ripple = nullptr;
  deformDriver = nullptr;
}

void MPTCombinedMovableArea::SetFromUp(bool up) {
  fromUp = up;
  PlaceAtStart();
}

// Only stops the ripple's motion; its amplitude and the deformers stay.
void MPTCombinedMovableArea::AnimateOut() {
  if (ripple) ripple->animate = false;
}

// Scene "A" and area "B" give "ModelsMPT/A_B". If no such mesh loads, the renderer keeps its mesh,
// but the deformers still go.
void MPTCombinedMovableArea::RemoveDeformersAndRefreshMesh(MPTCombinedMovableArea& area) {
  const engine::Scene* scene = area.gameObject().scene();
  const std::string path =
      std::string(kMeshFolder) + (scene ? scene->name() : "") + "_" + area.gameObject().name();
  if (engine::Mesh* mesh = engine::Resources::LoadMesh(path))
    if (auto* renderer = area.GetComponent<engine::MeshRenderer>()) renderer->mesh = mesh;
  area.RemoveDeformers();
}

}  // namespace game
