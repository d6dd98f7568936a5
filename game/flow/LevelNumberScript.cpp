/*
 * Writes the level number into a text and switches it on and off through alpha, at once and
 * without a tween; it starts invisible, and without a text the calls do nothing.
 */
#include "game/flow/LevelNumberScript.h"

#include <string>

#include "engine/World.h"

namespace game {

LevelNumberScript* LevelNumberScript::Get() {
  return engine::FindSingleton<LevelNumberScript>();
}

void LevelNumberScript::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  if (text) text->color.a = 0;
}

void LevelNumberScript::FadeIn() {
  if (text) text->color.a = 1;
}

void LevelNumberScript::FadeOut() {
  if (text) text->color.a = 0;
}

void LevelNumberScript::SetLevelNumber(int number) {
  if (text) text->text = "LEVEL: " + std::to_string(number);
}

}  // namespace game
