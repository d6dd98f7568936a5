// The in-level menu's controller: the menu button in a corner and, while the menu is open,
// the level-select screen with the row of restart, battery saver, sound and music buttons and
// the level number. It survives every scene load and exists before the boot object.
//
//   UIScript::Get()->ToggleMenu();      // the menu button and the back key
//   ui->barButtons.emplace_back(undo);  // a button beside the menu button shows with it
#pragma once

#include <vector>

#include "engine/SceneGraph.h"

namespace game {

class MenuButton;
class RestartButton;
class BatterySaverScript;
class MuteButton;
class MuteButtonMusic;
class ExitButton;
class LevelNumberScript;
class NextLevelButton;
class PreviousLevelButton;
class UIButtonScript;

class UIScript : public engine::Component {
 public:
  engine::Ref<MenuButton> menuButton;
  engine::Ref<RestartButton> restartButton;
  engine::Ref<BatterySaverScript> batterySaver;
  engine::Ref<MuteButton> muteButton;
  engine::Ref<MuteButtonMusic> muteButtonMusic;
  engine::Ref<ExitButton> exitButton;
  engine::Ref<LevelNumberScript> levelNumberScript;  // may be absent
  engine::Ref<NextLevelButton> nextLevelButton;
  engine::Ref<PreviousLevelButton> previousLevelButton;
  // Buttons that come with the menu button (undo, hints): they show and hide with it, and step
  // aside while the menu is open.
  std::vector<engine::Ref<UIButtonScript>> barButtons;
  bool isMenuVisible = false;

  static UIScript* Get();
  // A second menu arriving with a scene destroys itself; the first survives every load.
  void Awake() override;

  bool IsMenuOpened() const { return isMenuVisible; }
  void ToggleMenu();

  void ShowMenuButton();
  void HideMenuButton();
  void DisableMenuButton() { HideMenuButton(); }
  void HideMenuButtonWithFade();
  void EnableMenuButton();

  void CallRefreshNextButtonState(int newLevelIndex);
  void CallRefreshPrevButtonState(int newLevelIndex);

 private:
  // The menu button and the bar beside it, shown or hidden.
  template <class F>
  void ForMenuButtonAndBar(bool shown, F&& f);
  bool barShown_ = false;
};

}  // namespace game
