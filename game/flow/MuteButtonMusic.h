// Switches every music playlist off and on; saved like the sound-effects switch.
#pragma once

#include "game/flow/MuteButton.h"

namespace game {

class MuteButtonMusic : public MuteButton {
 protected:
  const char* StateKey() const override;
  void ApplyMute(bool mute) const override;
};

}  // namespace game
