// The ordered level list with each level's locked and completed flags.
#pragma once

#include <string>
#include <vector>

namespace engine {

class LevelSelect {
 public:
  static void SetLevels(std::vector<std::string> names);  // all locked but the first
  static const std::vector<std::string>& levels();
  static int IndexOf(const std::string& name);  // -1 when unknown
  static bool IsLocked(const std::string& name);
  static void SetLocked(const std::string& name, bool locked);
  static bool IsCompleted(const std::string& name);
  static void SetCompleted(const std::string& name, bool completed);

  static std::string CurrentLevel();  // "" before any level
  static void SetCurrentLevel(const std::string& name);
  static std::string NextLevel();      // "" after the last
  static std::string PreviousLevel();  // "" before the first
  // Makes it current and loads the scene of that name. Unknown level or scene: false, and
  // the current level stays.
  static bool LoadLevel(const std::string& name);
  static void Reset();
};

}  // namespace engine
