/*
 * Builds a two-pixel sprite once in Awake and hands it to a child renderer, then resizes that
 * renderer every frame to follow the camera's size and aspect. The component owns the sprite; the
 * renderer gets only a raw pointer to it.
 */
#include "game/presentation/CameraGradientColorScript.h"

#include <cstdint>

#include "engine/Camera.h"

namespace game {

namespace {

uint8_t Byte(float v) {
  // Clamps to 0 to 255 and rounds to nearest: 0.5 gives 128.
  return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f);
}

void Put(std::vector<uint8_t>& rgba, size_t at, engine::Color c) {
  rgba[at] = Byte(c.r);
  rgba[at + 1] = Byte(c.g);
  rgba[at + 2] = Byte(c.b);
  rgba[at + 3] = Byte(c.a);
}

}  // namespace

void CameraGradientColorScript::Awake() {
  sprite_ = std::make_unique<engine::Sprite>();
  sprite_->name = "CameraGradient";
  sprite_->width = 1;
  sprite_->height = 2;
  sprite_->pixelsPerUnit = 1;
  sprite_->rgba.assign(8, 0);
  // Rows run bottom up: pixel (0, 0) is the bottom row.
  const engine::Color first = isInitRoot ? gradientBottom : gradientTop;
  const engine::Color second = isInitRoot ? gradientTop : gradientBottom;
  // Four bytes make a pixel, so offset 4 is the top row and offset 0 the bottom one.
  Put(sprite_->rgba, 4, first);
  Put(sprite_->rgba, 0, second);
  renderer_ = GetComponentInChildren<engine::SpriteRenderer>();
  if (renderer_) renderer_->sprite = sprite_.get();
  Cover();
}

void CameraGradientColorScript::Update() {
  Cover();
}

void CameraGradientColorScript::Cover() {
  engine::Camera* cam = GetComponent<engine::Camera>();
  if (!renderer_ || !cam) return;
  // A little beyond the view, so no edge shows while the camera moves.
  const float h = cam->orthographicSize * 2 * 1.1f;
  // An orthographic size of 5 gives a height of 11, where the view itself is 10 high.
  renderer_->size = {h * cam->aspect(), h};
  renderer_->transform().SetLocalPosition({0, 0, kBackdropDistance});
}

}  // namespace game
