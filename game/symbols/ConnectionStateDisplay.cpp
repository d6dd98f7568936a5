/*
 * Reduces the states of several arms to one state and shows it through callbacks the owner passes
 * in. The flags are references to the owner's own, and the callbacks may write them too, so the
 * order of tests and calls matters. The remaining functions pass calls on to sound, tile and
 * background.
 */
#include "game/symbols/ConnectionStateDisplay.h"

#include "engine/Audio.h"
#include "game/core/AudioConfig.h"
#include "game/presentation/BGSpriteOne.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

namespace {

constexpr float kStateSoundVolume = 0.5f;
constexpr float kLaserStateSoundVolume = 0.3f;

}  // namespace

void ConnectionStateDisplay::Apply(const std::vector<engine::Ref<SymbolConnectorScript>>& arms,
                                   bool& isOk, bool& isConflict, const Effects& effects) {
  bool hasError = false;
  bool hasGood = false;
  bool hasUnsatisfied = false;
  for (const auto& ref : arms) {
    const SymbolConnectorScript* arm = ref.get();
    if (!arm) continue;
    switch (arm->symbolState) {
      case EHighlightState::ERROR:
        isConflict = true;
        // A later arm in GOOD may set this flag again; `isConflict` stays set, so the conflict
        // still shows.
        isOk = false;
        hasError = true;
        break;
      case EHighlightState::GOOD:
        isOk = true;
        hasGood = true;
        break;
      case EHighlightState::OFF:
      case EHighlightState::OFF_BUT_CONNECT:
        hasUnsatisfied = true;
        break;
      default:
        break;
    }
  }
  // An arm towards an unlit connector line satisfies nothing either: without it, a symbol
  // whose line went out would keep the state it had while the line was lit.
  if (hasUnsatisfied && !hasGood && !hasError) {
    // Drops what the owner's search had set, since no arm bears it out.
    isConflict = false;
    isOk = false;
  }
  // A conflict needs an arm that shows ERROR; one that only the search reported is dropped. `isOk`
  // from the search is kept when no arm is unsatisfied.
  if (!hasError) isConflict = false;

  if (isOk) {
    if (!isConflict) {
      effects.setConnectionState(EHighlightState::GOOD);
      effects.blinkBackground();
      effects.playStateSound(kGoodPitch);
    }
    if (isOk && isConflict) {
      effects.setConnectionState(EHighlightState::ERROR);
      effects.playStateSound(kErrorPitch);
    }
    // Tested again because setConnectionState may have changed the flag.
    if (isOk) return;
  }
  if (isConflict) {
    effects.setConnectionState(EHighlightState::ERROR);
    effects.playStateSound(kErrorPitch);
  }
  if (!isOk && !isConflict) effects.setConnectionState(EHighlightState::OFF);
}

// Both cues share the pitch, so an error sounds at half the pitch of a match.
void ConnectionStateDisplay::PlayStateCues(const TileScript* tile, float pitch) {
  engine::AudioManager::Play(AudioConfig::VIRRA_SYMBOLS_OK, kStateSoundVolume, pitch);
  if (tile && tile->GetFeatureType() == EFeatureType::SYMBOL_LASERS)
    engine::AudioManager::Play(AudioConfig::VIRRA_LASERS_OK, kLaserStateSoundVolume, pitch);
}

void ConnectionStateDisplay::FindTileTwistScript(const TileScript* tile,
                                                 engine::Ref<TileTwistTest>& out) {
  // Without a tile the reference is cleared, and AnimateTileTwist then does nothing.
  out = tile ? tile->GetComponentInChildren<TileTwistTest>() : nullptr;
}
void ConnectionStateDisplay::AnimateTileTwist(const engine::Ref<TileTwistTest>& twist,
                                              EHighlightState stateIn) {
  if (twist) twist->AnimateConnectionState(stateIn);
}
void ConnectionStateDisplay::BlinkBackgroundOK() {
  if (BGSpriteOne* inner = BGSpriteOne::Get()) inner->BlinkOK();
}

}  // namespace game
