/*
 * Builds a laser beam segment by segment. CreateLaserBeam hangs a beam part under this object and
 * shrinks the object to nothing, GrowLaser scales it up to full size, and on completion the parent
 * container is asked for the next segment at this one's far end with one less to go. AnimateOut
 * shrinks the segment away and destroys it.
 */
#include "game/symbols/LaserBeamAnimator.h"

#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/symbols/EndOfLaserTransform.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/LaserBeamScript.h"

namespace game {

using engine::Vector3;

float LaserBeamAnimator::totalAnimationTime = 0.18f;

namespace {

constexpr float kVanishTime = 0.01f;

}  // namespace

void LaserBeamAnimator::CreateLaserBeam(EHighlightState stateIn, int distance, int totalDistance) {
  const char* prefab = nullptr;
  switch (stateIn) {
    case EHighlightState::GOOD:
    case EHighlightState::OFF:
    // Both off states share the good part; a state not listed returns before anything is created.
    case EHighlightState::OFF_BUT_CONNECT:
      prefab = kLaserBeamPartGoodPrefab;
      break;
    case EHighlightState::ERROR:
      prefab = kLaserBeamPartErrorPrefab;
      break;
    default:
      return;
  }
  engine::GameObject* part = engine::Resources::Instantiate(prefab);
  if (!part) return;

  engine::Transform* parent = transform().parent();
  laserBeamContainerParent =
      parent ? parent->gameObject().GetComponent<LaserBeamContainer>() : nullptr;

  engine::Transform& p = part->transform();
  p.SetParent(&transform(), true);
  p.SetLocalScale(Vector3::one());
  // The part's mesh starts at its edge: half a width along the container's right centres it.
  const Vector3 containerRight = laserBeamContainerParent
                                     ? laserBeamContainerParent->transform().right()
                                     : transform().right();
  // The world direction is turned into this object's space first: if it comes out as (1, 0, 0),
  // the part sits at (-0.5, 0, 0).
  p.SetLocalPosition(transform().InverseTransformDirection(containerRight) * -0.5f);
  p.SetRotation(transform().rotation() * engine::Quaternion::AngleAxis(180, Vector3::right()));

  // Set after the part is posed; the part is a child, so it grows with this scale. With a distance
  // of 0 no tween starts and the segment stays at zero size.
  transform().SetLocalScale(Vector3::zero());
  endOfLaserTransform = part->GetComponentInChildren<EndOfLaserTransform>(true);
  laserBeamScript = part->GetComponentInChildren<LaserBeamScript>(true);

  GrowLaser(stateIn, distance, totalDistance);
}

void LaserBeamAnimator::GrowLaser(EHighlightState stateIn, int distance, int totalDistance) {
  if (distance <= 0 || totalDistance <= 0) return;
  const int remaining = distance - 1;
  // Segments share the total time evenly: with totalDistance 3 each takes 0.18 / 3 = 0.06 seconds,
  // so a longer beam grows faster, not longer.
  engine::tween::Scale(transform(), Vector3::one(),
                       totalAnimationTime / static_cast<float>(totalDistance))
      .SetEase(engine::Ease::LINEAR)
      .OnComplete([this, stateIn, remaining, totalDistance] {
        // Without a container or an end marker the chain stops here. Otherwise a distance of 3
        // hands on 2, and a distance of 1 still calls CreateBeam with 0.
        if (!laserBeamContainerParent || !endOfLaserTransform) return;
        laserBeamContainerParent->CreateBeam(
            stateIn, remaining, endOfLaserTransform->transform().position(), totalDistance, false);
      });
}

void LaserBeamAnimator::AnimateOut(float delay) {
  if (LaserBeamScript* beam = GetComponentInChildren<LaserBeamScript>(true)) {
    beam->isKilled = true;
    engine::tween::Kill(&beam->transform());
  }
  engine::tween::Scale(transform(), Vector3::zero(), kVanishTime)
      .SetEase(engine::Ease::LINEAR)
      .SetDelay(delay)
      .OnComplete([this] { engine::Destroy(&gameObject()); });
}

}  // namespace game
