// What symbols and joiners share when they turn their arms into a state: the rule that reads
// the arms' shown states, the state sound, and the calls into the parts of the game that show
// a state around the feature (the tile's motion animator, the background's inner circle).
//
//   ConnectionStateDisplay::Apply(symbolConnectors, isOk, isConflict,
//                                 {.setConnectionState = [this](EHighlightState s) { ... },
//                                  .blinkBackground = [] { ... },
//                                  .playStateSound = [this](float pitch) { ... }});
#pragma once

#include <functional>
#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class SymbolConnectorScript;
class TileScript;
class TileTwistTest;

class ConnectionStateDisplay {
 public:
  struct Effects {
    // Shows a state and sets the owner's flags to it.
    std::function<void(EHighlightState)> setConnectionState;
    std::function<void()> blinkBackground;
    // Plays the state sound when the state is new.
    std::function<void(float pitch)> playStateSound;
  };

  // The owner's state from its arms: an arm in ERROR puts it in conflict whatever else holds;
  // otherwise it is OK when an arm shows GOOD, or when its search matched and no arm shows
  // OFF (or faces an unlit connector line). `isOk` and `isConflict` are the owner's flags (the
  // effects change them too).
  static void Apply(const std::vector<engine::Ref<SymbolConnectorScript>>& arms, bool& isOk,
                    bool& isConflict, const Effects& effects);

  // The state sound's cues: both of them on a laser tile.
  static void PlayStateCues(const TileScript* tile, float pitch);

  // Calls into components that come with the tile animation and the backdrop; each is made
  // only when that component is present.
  static void FindTileTwistScript(const TileScript* tile, engine::Ref<TileTwistTest>& out);
  static void AnimateTileTwist(const engine::Ref<TileTwistTest>& twist, EHighlightState stateIn);
  static void BlinkBackgroundOK();

  static constexpr float kGoodPitch = 1.0f;
  static constexpr float kErrorPitch = 0.5f;
};

}  // namespace game
