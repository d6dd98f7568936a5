#include "game/core/FeatureRotator.h"

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/tiles/TileGroupScript.h"

namespace game {

EClickOutcome FeatureRotator::OnTileClick(TileTouchCollider& collider, TileScript&,
                                          TileGroupScript& group) {
  // A turn that has nowhere to land is no turn: the release ends like any other.
  if (group.CanRotateByRotator()) {
    group.RotateByRotator(&collider);
    engine::AudioManager::Play(AudioConfig::VIRRA_ROTATE, 0.5f, 1);
    return EClickOutcome::HANDLED;
  }
  if (group.IsGroupped()) group.GroupCascade(false);
  return EClickOutcome::RELEASE;
}

}  // namespace game
