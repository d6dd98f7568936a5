/*
 * Shows the button according to the progress in the save file and, on a click, asks the game
 * manager for the next scene. The click then refreshes both level buttons through the UI script,
 * since a move can change what either may offer.
 */
#include "game/flow/NextLevelButton.h"

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "game/core/AudioConfig.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/ActiveScene.h"
#include "game/flow/PreviousLevelButton.h"
#include "game/flow/UIScript.h"

namespace game {

void NextLevelButton::Awake() {
  Bind([this] { GoToNextLevel(); });
  SetAlpha(0, false);
}

void NextLevelButton::FadeIn() {
  // The progress the level manager keeps, in the save file.
  const int progress = engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 1);
  // With progress 5, index 4 still offers a next level and index 5 does not.
  const bool reached = ActiveBuildIndex() < progress;
  FadeTo(reached ? 1 : 0, kFadeSeconds, reached);
}

void NextLevelButton::RefreshButtonState(int levelIndex) {
  StopImageTweens();
  const int progress = engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 1);
  const int progressOrZero = engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0);
  // Once the stored progress equals the scene count, the button stays available at every level.
  // Before that, progress 5 hides it for levelIndex 5 and shows it for 4.
  if (levelIndex >= progress &&
      progressOrZero < engine::SceneManager::sceneCountInBuildSettings()) {
    blinkBackLock = true;
    FadeTo(0, kFadeSeconds, false);
  } else {
    FadeTo(1, kFadeSeconds, true);
  }
}

void NextLevelButton::GoToNextLevel() {
  StopImageTweens();
  engine::AudioManager::Play(AudioConfig::CLICK, 0.3f, 0.8f);
  if (GameManagerScript* gm = GameManagerScript::Get()) gm->NextScene();
  const int index = ActiveBuildIndex();
  if (UIScript* ui = UIScript::Get()) {
    // With index 4, the previous button is given 4 and the next button 5.
    ui->CallRefreshPrevButtonState(index);
    ui->CallRefreshNextButtonState(index + 1);
  }
}

}  // namespace game
