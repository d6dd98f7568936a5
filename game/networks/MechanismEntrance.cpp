/*
 * Tweens a mechanism home and, while the level's first check is still due, holds that check back
 * through a counter raised here and lowered when the tween ends.
 */
#include "game/networks/MechanismEntrance.h"

#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/LevelAnimationManager.h"

namespace game {

void MechanismEntrance::Start(engine::Transform& mechanism, engine::Vector3 home) {
  LevelAnimationManager* intro = LevelAnimationManager::Get();
  const bool counted = intro && !intro->firstCheckDone();
  if (counted) {
    intro->IncrementAnimatingObjects();
    // Touches are refused while the level animates in.
    if (GameManagerScript* gm = GameManagerScript::Get()) gm->IsLevelAnimation = true;
  }
  engine::tween::Move(mechanism, home, kSeconds)
      .SetDelay(kDelay)
      .SetEase(engine::Ease::OUT_CIRC)
      .OnComplete([counted] {
        // The answer taken at the start is used, so only an entrance that raised the counter
        // lowers it, even if the first check was done meanwhile.
        if (!counted) return;
        if (LevelAnimationManager* m = LevelAnimationManager::Get()) {
          // Lowered first, so that the check tried next no longer waits for this mechanism.
          m->DecrementAnimatingObjects();
          m->TryCheckConnectionsOnStart();
        }
      });
}

bool MechanismEntrance::IsEntering(const engine::Transform& mechanism) {
  return engine::tween::IsTweening(&mechanism);
}

}  // namespace game
