// The play order at a glance: every level with the mechanics its file uses and the length of
// its stored solution (which the test suite proves shortest), so a designer reads the
// difficulty curve and sees where each idea first appears. docs/level_table.md is this
// table; a test fails when it is stale (regenerate it with `verify_levels --table`).
#pragma once

#include <string>
#include <vector>

#include "content/LevelLoader.h"

namespace session {

// The mechanics a level uses, in teaching order ("symbols", "ice", "rolls", ...).
std::vector<std::string> LevelMechanics(const content::LevelData& level);

// The Markdown table of the current levels folder's play order; false with `error` when a
// level, the play order or the solutions file cannot be read.
bool LevelTableMarkdown(std::string& out, std::string& error);

}  // namespace session
