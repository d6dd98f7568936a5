/*
 * Turns changes of power into quarter turns of a board, factor 1 when powered and -1 when not, so
 * that going on and off brings the board back. Awake moves the mechanism away from its place, and
 * the entrance later tweens it to the position stored there.
 */
#include "game/networks/MultiPlaneRotatorConnector.h"

#include <vector>

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/networks/MechanismEntrance.h"
#include "game/networks/PivotAreaPointScript.h"

namespace game {

void MultiPlaneRotatorConnector::Awake() {
  originalPosition = transform().position();
  const engine::Vector3 away = transform().up() * MechanismEntrance::kDistance;
  targetPosition = fromUp ? originalPosition - away : originalPosition + away;
  transform().SetPosition(targetPosition);
}

void MultiPlaneRotatorConnector::Rotate(bool state) {
  if (state == isRotated) return;
  const int factor = state ? 1 : -1;
  PivotAreaPointScript* plane = rotablePlane.get();
  if (plane && !plane->CanRotate(factor)) return;
  engine::AudioManager::Play(AudioConfig::VIRRA_MULTI_PLANE_ROTATOR, 0.6f, 0.6f);
  isRotated = state;
  if (plane) plane->Rotate(engine::Vector3::zero(), factor);
}

void MultiPlaneRotatorConnector::StartAnimateLevelStart() {
  MechanismEntrance::Start(transform(), originalPosition);
}

bool MultiPlaneRotatorConnector::IsEntering() const {
  return MechanismEntrance::IsEntering(transform());
}

void MultiPlaneRotatorConnector::ReorientPivotPoint() {
  PivotAreaPointScript* plane = rotablePlane.get();
  if (!plane) return;
  engine::Transform& pivot = plane->transform();
  std::vector<engine::Transform*> children;
  // The children are listed before the first is detached, since detaching changes the count and
  // the indices this loop runs on.
  for (int i = 0; i < pivot.childCount(); ++i) children.push_back(pivot.GetChild(i));
  for (engine::Transform* child : children) child->SetParent(nullptr);
  // With nothing hanging below it, the pivot moves without carrying the board along.
  pivot.SetPosition(transform().position());
  pivot.SetRotation(transform().rotation());
  // The next turn is computed from currentRotation, not from the transform, so a stale value here
  // would swing the board from its old pose.
  plane->currentRotation = pivot.rotation();
  for (engine::Transform* child : children) child->SetParent(&pivot);
}

}  // namespace game
