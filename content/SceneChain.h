// The scene chain: build index 0 the logo scene, 1 the boot scene, then the levels in play
// order (levels/levels.json), last the root scene with the level-select screen. The
// level-select package gets the same names in the same order, so a level's index there is
// its build index.
#pragma once

#include <string>
#include <vector>

#include "content/LevelLoader.h"

namespace content {

inline constexpr const char* kLogoSceneName = "logo_scene_tuvak";
inline constexpr const char* kBootSceneName = "bootstrap";
inline constexpr const char* kRootSceneName = "level_select";
inline constexpr const char* kLevelIndexFile = "levels.json";

// The play order from the levels folder's index: {"levels": ["1x", "2x", ...]}.
LoadResult ReadLevelIndex(std::vector<std::string>& names);

// Fills the build list and the level-select package. A level scene builds its file when it is
// loaded; a file that fails leaves the scene empty and logs why. Safe to call again.
LoadResult RegisterSceneChain();

}  // namespace content
