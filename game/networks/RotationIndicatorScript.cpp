/*
 * Grows an indicator into view, keeps its ring spinning, points its arrow and shrinks it away
 * before removal. Awake finds the parts by name, and each is tested before use, so an indicator
 * lacking some still works. Rotate relies on the two arrow parts found there.
 */
#include "game/networks/RotationIndicatorScript.h"

#include "engine/Renderers.h"
#include "engine/Tween.h"

namespace game {

using engine::Vector3;

void RotationIndicatorScript::Awake() {
  spinningRotationIndicator = transform().Find("SpinningRotationIndicator");
  directionArrowContainer = transform().Find("DirectionArrowContainer");
  // The arrows are looked for inside the container when there is one, otherwise directly below the
  // indicator.
  rightIndicator = directionArrowContainer ? directionArrowContainer->Find("RightIndicator")
                                           : transform().Find("RightIndicator");
  leftIndicator = directionArrowContainer ? directionArrowContainer->Find("LeftIndicator")
                                          : transform().Find("LeftIndicator");

  // The scale set in the level is read before the indicator is shrunk, as it is the size to grow
  // back to.
  const Vector3 shown = transform().localScale();
  transform().SetLocalScale(Vector3::one() * kHiddenScale);
  engine::tween::Scale(transform(), shown, kGrowSeconds);
  if (engine::Transform* spin = spinningRotationIndicator.get())
    engine::tween::LocalRotateBy(*spin, Vector3::up(), 360, kSpinSeconds)
        .SetEase(engine::Ease::LINEAR)
        .SetLoops(-1);
}

void RotationIndicatorScript::Rotate(float rotationDirection, Vector3 newForwardIn) {
  transform().SetRotation(engine::Quaternion::LookRotation(newForwardIn, transform().up()));
  // Zero counts as the ordinary direction. With a forward along +z, a direction of 1 leaves the
  // indicator facing +z, while -1 turns it 90 degrees further and swaps the arrows.
  if (rotationDirection >= 0) return;
  transform().Rotate(Vector3::up(), 90);
  ShowRenderer(rightIndicator.get(), false);
  ShowRenderer(leftIndicator.get(), true);
}

void RotationIndicatorScript::Destroy() {
  // The spin loops without end, so it has to be stopped by hand.
  if (engine::Transform* spin = spinningRotationIndicator.get()) engine::tween::Kill(spin);
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::tween::Scale(transform(), Vector3::one() * kHiddenScale, kShrinkSeconds)
      .OnComplete([self] {
        // Removal waits for the shrink to end; the reference is tested because the object may be
        // gone by then.
        if (self) engine::Destroy(self.get());
      });
}

void RotationIndicatorScript::ShowRenderer(engine::Transform* part, bool shown) {
  if (!part) return;
  // Only the first mesh renderer found is switched, inactive children included; the object itself
  // stays as active as it was.
  if (auto* renderer = part->gameObject().GetComponentInChildren<engine::MeshRenderer>(true))
    renderer->SetEnabled(shown);
}

}  // namespace game
