#include "game/presentation/MenuCameraColorScript.h"

#include "engine/Tween.h"

namespace game {

MenuCameraColorScript* MenuCameraColorScript::Get() {
  return engine::GameObject::FindObjectOfType<MenuCameraColorScript>();
}

void MenuCameraColorScript::Awake() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  camera = engine::Camera::main();
}

void MenuCameraColorScript::FadeIn() {
  if (!spriteRenderer) return;
  engine::tween::Kill(spriteRenderer.get());
  engine::tween::Fade(*spriteRenderer, 1, kFadeSeconds);
}

void MenuCameraColorScript::FadeOut() {
  if (!spriteRenderer) return;
  engine::tween::Kill(spriteRenderer.get());
  engine::tween::Fade(*spriteRenderer, 0, kFadeSeconds);
}

}  // namespace game
