// Writes the saves whenever the system may take the game away: on quitting, on a change of
// focus, on pausing and on resuming. One lives from the boot to the end of the game; a
// second copy destroys itself.
#pragma once

#include "engine/Lifecycle.h"
#include "engine/SceneGraph.h"

namespace game {

class SaveListener : public engine::Component, public engine::ApplicationListener {
 public:
  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Both stores; false (and a log line) when one could not be written.
  static bool Save();
  // The settings store alone, as soon as the player changes one (sound, music, the battery
  // saver): a crash before the next save must not undo the player's choice.
  static bool SaveSettings();
};

}  // namespace game
