// A diagnostic frame counter: every half second its text shows the mean frame rate of the
// frames since, and the level's number ("59.98 FPS lvl: 3"). Needs a text on its object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class NewHUDFPS : public engine::Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;
  int32_t frames = 0;
  float timeleft = 0;
  engine::Ref<engine::Text> guiText;
  // The rates the logo and splash measured, for a look while testing.
  int32_t minimumFpsOnStartup = 0;
  int32_t maximumFpsOnStartup = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // "{fps:F2} FPS lvl: {levelNumber}".
  static std::string Format(float fps, int levelNumber);
};

}  // namespace game
