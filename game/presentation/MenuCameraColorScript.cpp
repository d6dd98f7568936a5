/*
 * Fades a sprite in and out and, while it has any opacity, keeps it sized to the camera's view.
 */
#include "game/presentation/MenuCameraColorScript.h"

#include "engine/Tween.h"
#include "engine/World.h"

namespace game {

MenuCameraColorScript* MenuCameraColorScript::Get() {
  return engine::FindSingleton<MenuCameraColorScript>();
}

void MenuCameraColorScript::Awake() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  camera = GetComponentInParent<engine::Camera>();
  if (!camera) camera = engine::Camera::main();
}

void MenuCameraColorScript::Update() {
  if (!spriteRenderer || !camera || spriteRenderer->color.a <= 0) return;
  // The orthographic size is half the view's height: 5 gives 10, and 11 with the margin of a
  // tenth.
  const float h = camera->orthographicSize * 2 * 1.1f;
  spriteRenderer->size = {h * camera->aspect(), h};
}

void MenuCameraColorScript::FadeIn() {
  if (!spriteRenderer) return;
  // Ends a running fade first, so that two fades do not pull the alpha in opposite directions.
  engine::tween::Kill(spriteRenderer.get());
  engine::tween::Fade(*spriteRenderer, 1, kFadeSeconds);
}

void MenuCameraColorScript::FadeOut() {
  if (!spriteRenderer) return;
  engine::tween::Kill(spriteRenderer.get());
  engine::tween::Fade(*spriteRenderer, 0, kFadeSeconds);
}

}  // namespace game
