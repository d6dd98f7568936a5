/*
 * Slides a board out and back by two opposite offsets fixed in Awake, and brings the rail itself
 * in from the side. Awake has to run before Move or the entrance, since both use the vectors it
 * stores. The board decides whether a slide is allowed and animates it; the rail only remembers
 * which state it last got through.
 */
#include "game/networks/MovablePlaneRail.h"

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/core/MathHelper.h"
#include "game/networks/MechanismEntrance.h"
#include "game/networks/PivotAreaPointScript.h"

namespace game {

void MovablePlaneRail::Awake() {
  originalPositionAnimation = transform().position();
  // Off the grid by a rounding error the board would stay off it.
  const engine::Vector3 forward = MathHelper::RoundVector(transform().forward(), 2);
  const bool reversed = movablePlane && movablePlane->isReverse;
  targetPosition = reversed ? -forward : forward;
  originalPosition = -targetPosition;
  const engine::Vector3 away = transform().right() * MechanismEntrance::kDistance;
  // With the rail at (2, 0, 0) and its right along +x, the entrance starts at (12, 0, 0), or at
  // (-8, 0, 0) with `fromUp`.
  targetPositionAnimation =
      fromUp ? originalPositionAnimation - away : originalPositionAnimation + away;
  transform().SetPosition(targetPositionAnimation);
}

void MovablePlaneRail::Move(bool state) {
  if (state == isMoved) return;
  const engine::Vector3 offset = state ? targetPosition : originalPosition;
  PivotAreaPointScript* plane = movablePlane.get();
  if (plane && !plane->CanMove(offset)) return;
  engine::AudioManager::Play(AudioConfig::VIRRA_MULTI_PLANE_ROTATOR, 0.6f, 0.6f);
  // Set only past the refusal above, so a refused slide still counts as a change next time.
  // Without a board the state flips and the sound plays all the same.
  isMoved = state;
  if (plane) plane->Move(offset);
}

void MovablePlaneRail::StartAnimateLevelStart() {
  MechanismEntrance::Start(transform(), originalPositionAnimation);
}

bool MovablePlaneRail::IsEntering() const {
  return MechanismEntrance::IsEntering(transform());
}

}  // namespace game
