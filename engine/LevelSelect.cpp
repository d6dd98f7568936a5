/*
 * Holds the current world's ordered level list, its locked and completed sets and the current
 * level's name in one State, which the methods reach through S(). SetLevels starts that state
 * afresh; the setters that take a name check it through IndexOf, so unlisted names never enter the
 * sets. LoadLevel goes through SceneManager and changes the current name only once that succeeds.
 */
#include "engine/LevelSelect.h"

#include <set>

#include "engine/Internal.h"
#include "engine/SceneManager.h"

namespace engine {

namespace {

struct State {
  std::vector<std::string> levels;
  std::set<std::string> locked;
  std::set<std::string> completed;
  std::string current;
};

State& S() {
  return World::Current().Module<State>(internal::ModuleId::LEVEL_SELECT);
}

}  // namespace

void LevelSelect::SetLevels(std::vector<std::string> names) {
  auto& s = S();
  // Flags and current level go with the old list. `names` is the method's own copy, so even a list
  // taken from levels() survives this.
  s = State{};
  s.levels = std::move(names);
  // Starts at 1 to leave the first level open: {a, b, c} locks b and c.
  for (size_t i = 1; i < s.levels.size(); ++i) s.locked.insert(s.levels[i]);
}

const std::vector<std::string>& LevelSelect::levels() {
  return S().levels;
}

int LevelSelect::IndexOf(const std::string& name) {
  const auto& l = S().levels;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return -1;
}

bool LevelSelect::IsLocked(const std::string& name) {
  return S().locked.count(name) > 0;
}

void LevelSelect::SetLocked(const std::string& name, bool locked) {
  if (IndexOf(name) < 0) return;
  if (locked)
    S().locked.insert(name);
  else
    S().locked.erase(name);
}

bool LevelSelect::IsCompleted(const std::string& name) {
  return S().completed.count(name) > 0;
}

void LevelSelect::SetCompleted(const std::string& name, bool completed) {
  if (IndexOf(name) < 0) return;
  if (completed)
    S().completed.insert(name);
  else
    S().completed.erase(name);
}

std::string LevelSelect::CurrentLevel() {
  return S().current;
}

void LevelSelect::SetCurrentLevel(const std::string& name) {
  // An empty name is let through to clear the current level.
  if (name.empty() || IndexOf(name) >= 0) S().current = name;
}

std::string LevelSelect::NextLevel() {
  const auto& l = S().levels;
  int i = IndexOf(S().current);
  if (i < 0) return "";
  size_t next = static_cast<size_t>(i) + 1;
  return next < l.size() ? l[next] : "";
}

std::string LevelSelect::PreviousLevel() {
  int i = IndexOf(S().current);
  // Covers both no current level (-1) and the first one (0).
  if (i <= 0) return "";
  return S().levels[static_cast<size_t>(i) - 1];
}

bool LevelSelect::LoadLevel(const std::string& name) {
  if (IndexOf(name) < 0 || !SceneManager::LoadScene(name)) return false;
  S().current = name;
  return true;
}

void LevelSelect::Reset() {
  S() = State{};
}

namespace internal {
void ResetLevelSelect() {
  LevelSelect::Reset();
}
}  // namespace internal

}  // namespace engine
