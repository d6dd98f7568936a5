/*
 * Turns a board on a click if the group allows it, and otherwise lets the click end as a release.
 */
#include "game/core/FeaturePlaneRotatorButton.h"

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

EClickOutcome FeaturePlaneRotatorButton::OnTileClick(TileTouchCollider& collider, TileScript& tile,
                                                     TileGroupScript& group) {
  if (!group.CanRotatePlaneByRotatorButton(&collider)) return EClickOutcome::RELEASE;
  // Runs before the turn starts, and after the test above, so a refused click breaks no
  // connections.
  tile.BreakConnectionsOnMove(true);
  engine::AudioManager::Play(AudioConfig::VIRRA_ROTATE, 0.1f, 1);
  engine::AudioManager::Play(AudioConfig::VIRRA_PLANE_ROTATOR, 0.5f, 1);
  group.RotatePlaneByRotatorButton(&collider);
  return EClickOutcome::HANDLED;
}

}  // namespace game
