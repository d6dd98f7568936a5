// The desktop window: SDL2 with an OpenGL ES 3 context, mouse and touch as the one pointer.
#pragma once

#include "app/Options.h"
#include "engine/Math.h"

namespace app {

// Opens the window and plays until the window closes or the game quits; saves on the way out.
int RunWindowed(const Options& options);

// Window points (origin top left) to drawable pixels with the origin bottom left.
engine::Vector2 PointToPixels(float x, float y, int windowW, int windowH, int drawableW,
                              int drawableH);

}  // namespace app
