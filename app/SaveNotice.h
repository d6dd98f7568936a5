// A short line on screen when the player's progress did not come from the save as it was:
// restored from the backup, or lost because the save and its backup were damaged. Shown at
// start over whatever is loaded, it fades out after a few seconds (real time: scene changes
// pause the game's clock).
//
//   ShowSaveNotice(engine::Prefs::file().loadOutcome());  // nothing when the save was fine
#pragma once

#include <string>

#include "engine/Prefs.h"
#include "engine/SceneGraph.h"

namespace app {

// The notice's text; empty when there is nothing to tell.
std::string SaveNoticeText(engine::LoadOutcome outcome);

// Puts the notice on a persistent object; returns it, or null when there is nothing to tell.
engine::GameObject* ShowSaveNotice(engine::LoadOutcome outcome);

class SaveNotice : public engine::Component {
 public:
  static constexpr float kShownSeconds = 4.0f;
  static constexpr float kFadeSeconds = 1.0f;
  void Update() override;

 private:
  float age_ = 0;
};

}  // namespace app
