// The persistent boot object. A level scene started without it was opened on its own and
// hands over to the boot scene.
#pragma once

#include <string>
#include <vector>

#include "engine/SceneGraph.h"

namespace game {

class BootstrapScript : public engine::Component {
 public:
  std::vector<std::string> allLevelNames;
  std::string levelNameToLoad;

  // The boot object of the loaded scenes, cached; none when the game did not boot.
  static BootstrapScript* Get();
};

}  // namespace game
