// Fits the level's view to the screen. A level's camera size frames its board on a 16:9
// landscape screen; on a narrower screen the view widens by 16:9 over the screen's aspect, so
// the board keeps its width; the tall-screen mode widens it for 19.5:9 phones as well. When
// the level gives its board's extent, the view widens no further than the board needs: a tall
// board is not lost in a phone's picture. The view follows the screen when its size changes
// (a window resized, a phone turned).
#pragma once

#include "engine/Camera.h"
#include "engine/SceneGraph.h"

namespace game {

class CameraRatioScript : public engine::Component {
 public:
  static constexpr float kWideAspect = 1.7777778f;
  static constexpr float kTallAspect = 2.1666667f;
  // The share of the view's half height (or half width) a framed board fills at most.
  static constexpr float kFrameFill = 0.84f;

  bool isIphoneX = false;
  float initWidth = 0, initHeight = 0;
  // The size as the level gives it, and the widened one.
  float initOrtoSize = 0, regularOrtoSize = 0;
  // The board's half width and half height on screen (world units); 0: not given.
  float boardHalfWidth = 0, boardHalfHeight = 0;

  void Start() override;
  void Update() override;
  void ToggleIPhoneX();

  // The size that shows what `size` shows on a 16:9 screen, on a screen of `aspect`.
  static float WidenedSize(float size, float aspect);
  // The size that shows a board of this extent with a margin on a screen of `aspect`.
  static float FitSize(float halfWidth, float halfHeight, float aspect);

 private:
  engine::Camera* Cam();
  void Fit();
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace game
