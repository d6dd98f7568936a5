/*
 * Requests 60 frames per second from the application once, in Start.
 */
#include "game/flow/FrameRate.h"

#include "engine/Time.h"

namespace game {

void FrameRate::Start() {
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

}  // namespace game
