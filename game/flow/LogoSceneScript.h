// The maker's logo, the first picture of the game: it fades in, holds while the frame rate
// is measured, stores the rates and fades out. It loads no scene: once it has faded out it
// shows the splash that waits in the same scene (`showAfter`).
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/flow/FrameRateMeter.h"

namespace game {

class LogoSceneScript : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 0.2f;
  static constexpr float kHoldSeconds = 1.2f;
  static constexpr float kFadeOutSeconds = 0.2f;

  engine::Ref<engine::UIGroup> picture;
  engine::Ref<engine::GameObject> showAfter;
  FrameRateMeter meter;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
