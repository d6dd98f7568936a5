// The persistent boot object. It rebuilds the levels' locked and completed flags from the
// saved progress, loads the root scene (the level-select glue) in the background and then
// starts the level last played, or the one after the furthest finished. A level scene started
// without it was opened on its own and hands over to the boot scene.
#pragma once

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/SceneGraph.h"

namespace game {

class BootstrapScript : public engine::Component {
 public:
  // The root scene's object the boot flow moves when the root scene arrives.
  static constexpr const char* kInitRootName = "InitRoot";

  std::vector<std::string> allLevelNames;
  std::string levelNameToLoad;
  // A level asked for from outside (a tool's --level): started instead of the saved one.
  std::string levelNameRequested;

  // The boot object of the loaded scenes, cached; none when the game did not boot.
  static BootstrapScript* Get();

  void Awake() override;
  void Start() override;
  void StartNextLevel();
  void StartLoadInitRoot();

  // Locks and unlocks the package's levels, and marks them done, from the furthest level
  // finished (`progress`) and the build index played last; returns the level to start
  // (empty: the package's next one).
  static std::string RestoreLevelFlags(int progress, int last);

 private:
  engine::Routine LoadInitRoot();
};

}  // namespace game
