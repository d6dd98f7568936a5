// The game as a program: parses nothing itself, runs what the options ask for.
#pragma once

#include <string>

#include "app/Options.h"

namespace app {

// Returns the process exit code.
int Run(const Options& options);

// Renders the options' level offscreen after `options.frames` fixed steps (default 120) and
// writes the PNG `options.screenshot`.
bool RenderScreenshot(const Options& options, std::string& error);

}  // namespace app
