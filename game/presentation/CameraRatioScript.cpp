/*
 * Derives the camera's orthographic size from the level's own size and the screen's aspect. Start
 * saves the level's size before the first Fit, and later fits begin from that saved value, so
 * repeated resizes don't add up.
 */
#include "game/presentation/CameraRatioScript.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace game {

float CameraRatioScript::WidenedSize(float size, float aspect) {
  if (aspect <= 0) return size;
  // At 4:3 the factor is 1.333, so size 5 becomes about 6.67; at 16:9 or wider the size is
  // unchanged.
  return aspect / kWideAspect < 1 ? kWideAspect / aspect * size : size;
}

float CameraRatioScript::FitSize(float halfWidth, float halfHeight, float aspect) {
  if (aspect <= 0) return halfHeight / kFrameFill;
  // The tighter direction decides: half extents 8 by 4 at aspect 1.333 need max(4, 6) / 0.84,
  // about 7.14.
  return std::max(halfHeight, halfWidth / aspect) / kFrameFill;
}

engine::Camera* CameraRatioScript::Cam() {
  return GetComponent<engine::Camera>();
}

void CameraRatioScript::Start() {
  engine::Camera* cam = Cam();
  if (!cam) return;
  initOrtoSize = cam->orthographicSize;
  Fit();
  engine::Log::Info("camera size " + std::to_string(cam->orthographicSize));
}

void CameraRatioScript::Update() {
  if (engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_) Fit();
}

void CameraRatioScript::Fit() {
  engine::Camera* cam = Cam();
  fittedWidth_ = engine::Screen::width();
  fittedHeight_ = engine::Screen::height();
  // The screen size is recorded before this check, so a failed fit isn't retried until the size
  // changes.
  if (!cam || fittedWidth_ <= 0 || fittedHeight_ <= 0) return;
  initWidth = static_cast<float>(fittedWidth_);
  initHeight = static_cast<float>(fittedHeight_);
  const float aspect = initWidth / initHeight;
  regularOrtoSize = WidenedSize(initOrtoSize, aspect);
  // The result stays between the level's size and the widened one: with 5 and 6.67, a board
  // needing 5.5 gets 5.5, and one needing 4 gets 5.
  if (boardHalfWidth > 0 && boardHalfHeight > 0 && aspect < kWideAspect)
    regularOrtoSize = std::min(
        regularOrtoSize, std::max(initOrtoSize, FitSize(boardHalfWidth, boardHalfHeight, aspect)));
  cam->orthographicSize = regularOrtoSize;
  // Replaces the size set above, board limit included.
  if (isIphoneX && aspect / kTallAspect < 1)
    cam->orthographicSize = kTallAspect / aspect * initOrtoSize;
}

void CameraRatioScript::ToggleIPhoneX() {
  isIphoneX = !isIphoneX;
  engine::Camera* cam = Cam();
  // Turning it off leaves the enlarged view as it is.
  if (!isIphoneX || !cam || initHeight <= 0) return;
  const float aspect = initWidth / initHeight;
  if (aspect / kTallAspect < 1) cam->orthographicSize = kTallAspect / aspect * initOrtoSize;
}

}  // namespace game
