/*
 * Starts at alpha 0 and quits the application when pressed; FadeBackIn brings it to full alpha.
 */
#include "game/flow/ExitButton.h"

#include "engine/Time.h"

namespace game {

void ExitButton::Awake() {
  Bind([this] { ExitGame(); });
  SetAlpha(0, false);
}

void ExitButton::FadeBackIn() {
  FadeTo(1, 0.05f, interactable());
}

void ExitButton::ExitGame() {
  engine::Application::Quit();
}

}  // namespace game
