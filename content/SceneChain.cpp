/*
 * Turns the level index into the engine's list of scenes, with fixed scenes before and after the
 * levels. RegisterSceneChain first has ReadLevelIndex read and check the names, then clears the
 * build list and adds each scene, and last passes the collected names to the level select. Errors
 * in the index are logged and returned but don't stop the registration, so names that passed the
 * checks still get their scenes.
 */
#include "content/SceneChain.h"

#include <set>

#include "content/FlowScenes.h"
#include "engine/DataFile.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace content {

LoadResult ReadLevelIndex(std::vector<std::string>& names) {
  LoadResult r;
  names.clear();
  const std::string label = std::string("levels/") + kLevelIndexFile;
  std::string text;
  const engine::DataFileStatus status =
      engine::ReadDataFile(LevelsFolder() / kLevelIndexFile, 1 << 20, text);
  if (status != engine::DataFileStatus::OK) {
    r.errors.push_back({label, "", engine::DescribeDataFileStatus(status)});
    return r;
  }
  const engine::JsonParse parsed = engine::ParseJson(text);
  if (!parsed.ok()) {
    r.errors.push_back({label, parsed.path, parsed.error});
    return r;
  }
  const nlohmann::json& root = parsed.value;
  ErrorSink sink(label, "", &r.errors);
  if (!root.is_object()) {
    sink.Error("expected an object");
    return r;
  }
  CheckKeys(root, {"levels"}, sink);
  auto it = root.find("levels");
  if (it == root.end() || !it->is_array()) {
    sink.Error("levels", "expected an array of level names");
    return r;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    ErrorSink at = sink.At("levels").At(i);
    if (!v.is_string() || !IsValidLevelName(v.get<std::string>())) {
      at.Error("expected a level name (letters, digits, '_' and '-')");
      // A bad entry is left out and later levels move up: in ["a", 5, "b"], b gets build index 3,
      // right after a at 2.
      continue;
    }
    const std::string name = v.get<std::string>();
    // The fixed scenes already hold three names. For a repeated level, insert reports false and
    // the first occurrence keeps its place.
    if (name == kLogoSceneName || name == kBootSceneName || name == kRootSceneName ||
        !seen.insert(name).second) {
      at.Error("level name \"" + name + "\" is used twice in the scene chain");
      continue;
    }
    names.push_back(name);
  }
  return r;
}

LoadResult RegisterSceneChain() {
  std::vector<std::string> levels;
  LoadResult r = ReadLevelIndex(levels);
  // With an unreadable index the chain is still built, from the three fixed scenes alone.
  if (!r.ok()) engine::Log::Error(r.Message());

  engine::SceneManager::ClearBuildList();
  std::vector<std::string> names;
  // Adding to both lists in one place keeps their positions equal.
  auto add = [&names](const std::string& name, engine::SceneBuilder builder) {
    engine::SceneManager::AddToBuild(name, std::move(builder));
    names.push_back(name);
  };
  add(kLogoSceneName, BuildLogoScene);
  add(kBootSceneName, BuildBootScene);
  for (const auto& level : levels) {
    // The builder keeps its own copy of the name, as it runs after the loop's reference is gone.
    add(level, [level](engine::Scene& scene) {
      LoadResult built = LoadLevelByName(level, scene);
      if (!built.ok()) engine::Log::Error(built.Message());
    });
  }
  add(kRootSceneName, BuildRootScene);
  engine::LevelSelect::SetLevels(names);
  return r;
}

}  // namespace content
