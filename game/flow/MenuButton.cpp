#include "game/flow/MenuButton.h"

#include "game/flow/ActiveScene.h"
#include "game/flow/UIScript.h"

namespace game {

void MenuButton::Awake() {
  Bind([this] { ToggleMenu(); });
  SetAlpha(0.5f, interactable());
}

void MenuButton::Start() {
  // Hidden on the logo and boot scenes, until the first level starts.
  const int index = ActiveBuildIndex();
  if (index == 0 || index == 1) SetAlpha(0, false);
}

void MenuButton::ToggleMenu() {
  if (UIScript* ui = UIScript::Get()) ui->ToggleMenu();
}

}  // namespace game
