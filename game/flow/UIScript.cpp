/*
 * Opens and closes the in-level menu and shows or hides the menu button with the bar beside it.
 * ToggleMenu tells the menu's parts one by one, while the show and hide calls go through
 * ForMenuButtonAndBar and differ in the fade they pass. Both paths share isMenuVisible and
 * barShown_: the bar is brought in only while the menu is closed and the bar is wanted.
 */
#include "game/flow/UIScript.h"

#include "engine/Audio.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"
#include "game/flow/BatterySaverScript.h"
#include "game/flow/ExitButton.h"
#include "game/flow/LevelNumberScript.h"
#include "game/flow/LoadLevelInitScript.h"
#include "game/flow/MenuButton.h"
#include "game/flow/MuteButtonMusic.h"
#include "game/flow/NextLevelButton.h"
#include "game/flow/PersistOnce.h"
#include "game/flow/PreviousLevelButton.h"
#include "game/flow/RestartButton.h"

namespace game {

UIScript* UIScript::Get() {
  return engine::FindSingleton<UIScript>();
}

void UIScript::Awake() {
  PersistOnce(*this);
}

void UIScript::ToggleMenu() {
  engine::AudioManager::Play(AudioConfig::CLICK, 0.3f, 0.8f);
  // The old state is kept because the flag flips before the parts are told; code they run that
  // asks IsMenuOpened already gets the new answer.
  const bool wasVisible = isMenuVisible;
  isMenuVisible = !isMenuVisible;
  LoadLevelInitScript* levelSelect = LoadLevelInitScript::Get();
  // Undo and the hint act on the board, which the open menu covers: they step aside for it
  // and come back as they were when it closes.
  if (barShown_)
    for (const auto& b : barButtons)
      if (b) wasVisible ? b->FadeIn() : b->FadeOut();
  if (wasVisible) {
    if (levelSelect) levelSelect->HideMenu(false);
    if (restartButton) restartButton->FadeOut();
    if (batterySaver) batterySaver->FadeOut();
    if (levelNumberScript) levelNumberScript->FadeOut();
    if (muteButton) muteButton->FadeOut();
    if (muteButtonMusic) muteButtonMusic->FadeOut();
    if (exitButton) exitButton->FadeOut();
  } else {
    if (levelSelect) levelSelect->ShowMenu();
    if (batterySaver) batterySaver->FadeIn();
    if (muteButton) muteButton->FadeIn();
    if (muteButtonMusic) muteButtonMusic->FadeIn();
    if (levelNumberScript) levelNumberScript->FadeIn();
    if (restartButton) restartButton->FadeIn();
    if (exitButton) exitButton->FadeIn();
  }
}

// barShown_ is set before the early return because ToggleMenu reads it on closing to decide
// whether the bar comes back. A hide is not held up by an open menu: it reaches the bar and clears
// the flag, so closing the menu leaves the bar hidden.
template <class F>
void UIScript::ForMenuButtonAndBar(bool shown, F&& f) {
  barShown_ = shown;
  if (menuButton) f(*menuButton);
  // Shown again while the menu is open, the bar waits for it to close.
  if (shown && isMenuVisible) return;
  for (const auto& b : barButtons)
    if (b) f(*b);
}

void UIScript::ShowMenuButton() {
  ForMenuButtonAndBar(true, [](UIButtonScript& b) { b.FadeIn(); });
}

void UIScript::HideMenuButton() {
  ForMenuButtonAndBar(false, [](UIButtonScript& b) { b.FadeOutInstant(); });
}

void UIScript::HideMenuButtonWithFade() {
  ForMenuButtonAndBar(false, [](UIButtonScript& b) { b.FadeOut(); });
}

void UIScript::EnableMenuButton() {
  ForMenuButtonAndBar(true, [](UIButtonScript& b) { b.FadeInInstant(); });
}

void UIScript::CallRefreshNextButtonState(int newLevelIndex) {
  if (nextLevelButton) nextLevelButton->RefreshButtonState(newLevelIndex);
}

void UIScript::CallRefreshPrevButtonState(int newLevelIndex) {
  if (previousLevelButton) previousLevelButton->RefreshButtonState(newLevelIndex);
}

}  // namespace game
