/*
 * Decides from the build index and the saved progress whether going back is possible, and performs
 * the step on a click. Progress that has reached the scene count also unlocks a wrap from the
 * first level to the last scene, which is why the button then stays visible at the start.
 */
#include "game/flow/PreviousLevelButton.h"

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/core/AudioConfig.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/ActiveScene.h"
#include "game/flow/UIScript.h"

namespace game {

namespace {
int Progress() {
  return engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0);
}
int SceneCount() {
  return engine::SceneManager::sceneCountInBuildSettings();
}
}  // namespace

void PreviousLevelButton::Awake() {
  Bind([this] { GoToPreviousLevel(); });
  SetAlpha(0, false);
}

void PreviousLevelButton::FadeIn() {
  // With progress below the scene count, index 1 has no earlier level to offer.
  if (ActiveBuildIndex() < 2 && Progress() < SceneCount())
    SetAlpha(0, false);
  else
    FadeTo(1, kFadeSeconds, true);
}

void PreviousLevelButton::RefreshButtonState(int newLevelIndex) {
  StopImageTweens();
  // Takes the index below the level being entered: going back from 3 to 2 passes 1 and shows the
  // button, going from 2 to 1 passes 0 and hides it.
  if (newLevelIndex <= 0 && Progress() < SceneCount())
    SetAlpha(0, false);
  else
    FadeTo(1, kFadeSeconds, true);
}

void PreviousLevelButton::FadeBackIn() {
  FadeTo(1, 0.05f, interactable());
}

void PreviousLevelButton::GoToPreviousLevel() {
  StopImageTweens();
  if (image) {
    engine::Image* img = image.get();
    engine::tween::Fade(*img, 0.3f, 0.15f).OnComplete([img] {
      engine::tween::Fade(*img, 1, 0.05f);
    });
  }
  engine::AudioManager::Play(AudioConfig::CLICK, 0.3f, 0.8f);
  UIScript* ui = UIScript::Get();
  const int index = ActiveBuildIndex();
  // With 10 scenes and progress 10, going back from index 1 loads index 9.
  if (Progress() >= SceneCount() && index == 1) {
    engine::Time::SetTimeScale(0);
    // Comes before the refreshes, because it would also kill the fades they start.
    engine::tween::KillAll(false);
    engine::SceneManager::LoadScene(SceneCount() - 1);
    if (ui) {
      ui->CallRefreshNextButtonState(SceneCount() - 1);
      ui->CallRefreshPrevButtonState(SceneCount() - 1);
    }
    return;
  }
  if (GameManagerScript* gm = GameManagerScript::Get()) gm->PrevScene();
  if (ui) {
    ui->CallRefreshNextButtonState(index - 1);
    ui->CallRefreshPrevButtonState(index - 2);
  }
}

}  // namespace game
