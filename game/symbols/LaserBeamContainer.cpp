/*
 * Builds and removes the beam of one laser side and passes the side's state on to its pad, glow
 * and emitter. CreateBeam adds at most one segment to laserBeamAnimators per call and, on the
 * initial call, a ball as well. AnimateNextOut destroys the ball, detaches the segments, staggers
 * their vanishing and empties the list. The side parts are looked up once under the parent object,
 * from Start or AnimatePodkladka, whichever runs first.
 */
#include "game/symbols/LaserBeamContainer.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/symbols/LaserBeamAnimator.h"
#include "game/symbols/LaserBeamEmitter.h"
#include "game/symbols/LaserBeamPodkladka.h"
#include "game/symbols/LaserBeamPodkladkaGlow.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kBallScale = 0.1f;
constexpr float kBallPunch = 0.2f;

}  // namespace

void LaserBeamContainer::Start() {
  laserBeamAnimators.clear();
  FindSideParts();
}

void LaserBeamContainer::FindSideParts() {
  if (sidePartsFound_) return;
  // Set before the lookup, so a missing parent or part is not searched for again and its reference
  // stays null; users of these references must check them.
  sidePartsFound_ = true;
  engine::Transform* side = transform().parent();
  if (!side) return;
  laserBeamEmitter = side->gameObject().GetComponentInChildren<LaserBeamEmitter>();
  laserBeamPodkladka = side->gameObject().GetComponentInChildren<LaserBeamPodkladka>();
  laserBeamPodkladkaGlow = side->gameObject().GetComponentInChildren<LaserBeamPodkladkaGlow>();
}

engine::GameObject* LaserBeamContainer::InstantiateLaserBeamAnimator(
    LaserBeamContainer* parentToInstantiate, Vector3 nextPosition) {
  engine::GameObject* obj = engine::Resources::Instantiate(kLaserBeamAnimatorPrefab);
  if (!obj) return nullptr;
  obj->transform().SetParent(&parentToInstantiate->transform(), true);
  obj->transform().SetPosition(nextPosition);
  obj->transform().SetLocalRotation(parentToInstantiate->transform().localRotation());
  return obj;
}

void LaserBeamContainer::CreateBeam(EHighlightState stateIn, int distance, Vector3 nextPosition,
                                    int totalDistance, bool isInit) {
  if (engine::GameObject* obj = InstantiateLaserBeamAnimator(this, nextPosition)) {
    if (LaserBeamAnimator* segment = obj->GetComponent<LaserBeamAnimator>()) {
      segment->CreateLaserBeam(stateIn, distance, totalDistance);
      laserBeamAnimators.emplace_back(segment);
    }
  }
  if (!isInit) return;

  // Every state other than GOOD gets the error ball.
  const std::string ball =
      std::string(kEndOfLaserBallPrefabPrefix) +
      (stateIn == EHighlightState::GOOD ? "EndOfLaserBallGOOD" : "EndOfLaserBallERROR");
  engine::GameObject* ballObject = engine::Resources::Instantiate(ball);
  endOfLaserBall = ballObject;
  if (!ballObject) return;
  engine::Transform& b = ballObject->transform();
  b.SetParent(&transform(), true);
  b.SetPosition(transform().position());
  b.SetLocalScale(Vector3::one() * kBallScale);
  b.SetUp(transform().forward());
  engine::tween::PunchScale(b, Vector3::one() * kBallPunch, LaserBeamAnimator::totalAnimationTime,
                            0, 0);
}

void LaserBeamContainer::AnimateNextOut(bool isFirst) {
  (void)isFirst;
  // Null entries count too, so the remaining segments keep their slots in the stagger. With four
  // segments the delays are 1/4, 2/4, 3/4 and 4/4 of totalAnimationTime, in growth order.
  const size_t count = laserBeamAnimators.size();
  if (endOfLaserBall) {
    engine::tween::Kill(&endOfLaserBall->transform());
    engine::Destroy(endOfLaserBall.get());
    endOfLaserBall = nullptr;
  }
  // Detached segments no longer follow this container while they vanish. Running tweens are killed
  // in this separate pass, before AnimateOut, so the kill cannot hit a tween that AnimateOut
  // starts.
  for (const auto& segment : laserBeamAnimators) {
    if (!segment) continue;
    segment->transform().SetParent(nullptr, true);
    engine::tween::Kill(&segment->transform());
  }
  for (size_t i = 1; i <= count; ++i) {
    if (const auto& segment = laserBeamAnimators[i - 1])
      segment->AnimateOut(static_cast<float>(i) * LaserBeamAnimator::totalAnimationTime /
                          static_cast<float>(count));
  }
  // Drops the references only; the next CreateBeam starts a new list while the old segments finish
  // by themselves.
  laserBeamAnimators.clear();
}

void LaserBeamContainer::AnimatePodkladka(EHighlightState stateIn) {
  FindSideParts();
  if (laserBeamPodkladka) laserBeamPodkladka->AnimateConnection(stateIn);
  if (laserBeamPodkladkaGlow) laserBeamPodkladkaGlow->AnimateConnection(stateIn);
  if (laserBeamEmitter)
    laserBeamEmitter->SetMaterial(LaserBeamEmitter::GetMaterialFromState(stateIn));
}

}  // namespace game
