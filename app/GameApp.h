// The game as a program: parses nothing itself, runs what the options ask for.
#pragma once

#include "app/Options.h"

namespace app {

// Returns the process exit code.
int Run(const Options& options);

// Renders the running game offscreen after `frames` fixed steps and writes a PNG.
bool RenderScreenshot(const std::string& path, int width, int height, int frames,
                      std::string& error);

}  // namespace app
