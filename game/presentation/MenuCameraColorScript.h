// The tint over the level while the menu is open: a sprite in front of the camera that fades
// in and out.
#pragma once

#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class MenuCameraColorScript : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Camera> camera;
  static constexpr float kFadeSeconds = 0.3f;

  static MenuCameraColorScript* Get();
  void Awake() override;
  // Covers the camera's view while it shows.
  void Update() override;
  void FadeIn();
  void FadeOut();
};

}  // namespace game
