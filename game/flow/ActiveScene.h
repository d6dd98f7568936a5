// The build index of the active scene (the level in play), -1 without one or for a scene
// outside the build list.
#pragma once

#include "engine/SceneManager.h"

namespace game {

inline int ActiveBuildIndex() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->buildIndex() : -1;
}

}  // namespace game
