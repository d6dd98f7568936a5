// The group's side of the character's grip: toggling the hands of its members and unlinking
// what a tile's hands hold.
#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

void TileGroupScript::ConnectHands() {
  bool anyHands = false;
  const std::vector<engine::Ref<TileScript>> members = Tiles;
  for (const engine::Ref<TileScript>& tile : members) {
    if (!tile || tile->hands.empty()) continue;
    tile->ConnectToHands();
    anyHands = true;
  }
  if (!anyHands) return;
  engine::AudioManager::Play(AudioConfig::PILLAR_SIGN_PAIR, 0.2f, 1, 0.2f);
  engine::AudioManager::Play(AudioConfig::PAIR_CONNECTORS_SFX_2, 0.25f, 1);
}

void TileGroupScript::DisconnectHands(const TileScript& tileIn) {
  // What each hand's grip made is undone, wherever the held groups are now.
  for (const engine::Ref<HandScript>& hand : tileIn.hands) {
    if (!hand) continue;
    for (const engine::Ref<TileGroupScript>& held : hand->heldGroups) {
      if (!held) continue;
      held->RemoveConnectedGroup(this);
      RemoveConnectedGroup(held.get());
    }
    for (const engine::Ref<TileTouchCollider>& touch : hand->madeDraggable)
      if (touch) touch->RevertActiveColliderState(false);
    hand->heldGroups.clear();
    hand->madeDraggable.clear();
  }
}

}  // namespace game
