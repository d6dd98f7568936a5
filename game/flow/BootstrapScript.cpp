#include "game/flow/BootstrapScript.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/LoadLevelInitScript.h"
#include "game/flow/UIScript.h"

namespace game {

namespace {
constexpr float kInitRootDepth = -48;
constexpr int kBootIndex = 1;  // the levels lie between it and the root scene, the last
}  // namespace

BootstrapScript* BootstrapScript::Get() {
  return engine::FindSingleton<BootstrapScript>();
}

void BootstrapScript::Awake() {
  if (UIScript* ui = UIScript::Get()) ui->HideMenuButton();
}

std::string BootstrapScript::RestoreLevelFlags(int progress, int last) {
  const std::vector<std::string>& names = engine::LevelSelect::levels();
  const int n = static_cast<int>(names.size());
  std::string toLoad;
  for (int i = 0; i < n; ++i) {
    // Only a level: a damaged save naming the boot or the root scene would start no level.
    if (i == last && i > kBootIndex && i + 1 < n) toLoad = names[static_cast<size_t>(last)];
    engine::LevelSelect::SetLocked(names[static_cast<size_t>(i)], true);
    engine::LevelSelect::SetCompleted(names[static_cast<size_t>(i)], false);
  }
  // Levels up to the one after the furthest finished are done; the next one is open. Indices
  // beyond the list are left alone.
  for (int i = 0; i < n; ++i) {
    if (i <= progress && i + 1 < n) {
      engine::LevelSelect::SetLocked(names[static_cast<size_t>(i + 1)], false);
      engine::LevelSelect::SetCompleted(names[static_cast<size_t>(i + 1)], true);
    }
    if (i == progress + 1 && progress + 2 < n) {
      engine::LevelSelect::SetLocked(names[static_cast<size_t>(progress + 2)], false);
      engine::LevelSelect::SetCompleted(names[static_cast<size_t>(progress + 2)], false);
    }
  }
  return toLoad;
}

void BootstrapScript::Start() {
  // A damaged or edited save never locks the first level.
  const int progress = std::max(0, engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0));
  const int last = engine::Prefs::file().GetInt(PrefsConfig::LAST_LEVEL, 0);
  allLevelNames = engine::LevelSelect::levels();
  // The boot scene is the package's current level: the next one is the first level.
  if (engine::LevelSelect::CurrentLevel().empty() && gameObject().scene())
    engine::LevelSelect::SetCurrentLevel(gameObject().scene()->name());
  levelNameToLoad = RestoreLevelFlags(progress, last);
  if (!levelNameRequested.empty()) levelNameToLoad = levelNameRequested;
  engine::Input::SetMultiTouchEnabled(false);
  StartLoadInitRoot();
  engine::DontDestroyOnLoad(&gameObject());
}

void BootstrapScript::StartLoadInitRoot() {
  StartRoutine(LoadInitRoot());
}

engine::Routine BootstrapScript::LoadInitRoot() {
  const int root = engine::SceneManager::sceneCountInBuildSettings() - 1;
  engine::AsyncLoad load = engine::SceneManager::LoadSceneAsync(root);
  while (!load.isDone()) co_await engine::NextFrame{};
  if (engine::GameObject* init = engine::GameObject::Find(kInitRootName)) {
    engine::Transform& t = init->transform();
    t.SetLocalPosition({t.localPosition().x, t.localPosition().y, kInitRootDepth});
  }
  if (LoadLevelInitScript* glue = LoadLevelInitScript::Get()) glue->HideMenu(true);
  StartNextLevel();
}

void BootstrapScript::StartNextLevel() {
  if (UIScript* ui = UIScript::Get()) ui->ShowMenuButton();
  if (levelNameToLoad.empty()) {
    const std::string next = engine::LevelSelect::NextLevel();
    if (!next.empty()) engine::LevelSelect::LoadLevel(next);
  } else if (!engine::LevelSelect::LoadLevel(levelNameToLoad)) {
    engine::Log::Warning("the level \"" + levelNameToLoad + "\" is not in the play order");
  }
}

}  // namespace game
