/*
 * Keeps a list of named scene builders and turns load and unload requests into calls on the scene
 * registry, which holds the scenes themselves. Outside a frame, a plain load runs at once through
 * LoadNow; during a frame, or while a builder is running, it is queued. ProcessSceneLoads drains
 * the queues, and background loads complete there too. The build list, both queues and the builder
 * count sit in one SceneState taken from the current world, so requests and draining must happen
 * with the same world current.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Internal.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {

// Shared by the caller's handle and the queue entry, so the result reaches a handle that was
// returned long before the load ran.
struct AsyncLoad::State {
  bool done = false;
  Scene* scene = nullptr;
};

// A handle without state, as a rejected request returns, counts as done, so code waiting on it
// does not wait forever; scene() is then null.
bool AsyncLoad::isDone() const {
  return !state_ || state_->done;
}
float AsyncLoad::progress() const {
  return isDone() ? 1.0f : 0.0f;
}
Scene* AsyncLoad::scene() const {
  return state_ ? state_->scene : nullptr;
}

namespace {
struct BuildEntry {
  std::string name;
  SceneBuilder builder;
};

struct PendingLoad {
  int index;
  LoadSceneMode mode;
  std::shared_ptr<AsyncLoad::State> async;  // null for a plain load
  int64_t requestedFrame;
};

struct SceneState {
  std::vector<BuildEntry> build;
  std::vector<PendingLoad> pending;
  std::vector<Scene*> pendingUnloads;
  int building = 0;  // a builder or its Awake calls are running: new loads wait for it
};

SceneState& SS() {
  return World::Current().Module<SceneState>(internal::ModuleId::SCENES);
}

bool ValidIndex(int index) {
  return index >= 0 && index < static_cast<int>(SS().build.size());
}

// Does no range check: `index` must be valid in the build list as it stands now.
Scene* LoadNow(int index, LoadSceneMode mode) {
  internal::SceneRegistry& w = internal::Scenes();
  if (mode == LoadSceneMode::SINGLE) {
    std::vector<Scene*> old;
    for (auto& s : w.scenes)
      if (s.get() != w.persistent) old.push_back(s.get());
    for (Scene* s : old) w.UnloadSceneNow(s);
  }
  // Copy: the builder may change the build list.
  BuildEntry entry = SS().build[static_cast<size_t>(index)];
  Scene* scene = w.NewScene(entry.name, index);
  Scene* previous = w.active;
  w.active = scene;  // objects the builder makes go into the new scene
  ++SS().building;
  {
    // Closing this scope can run the waiting Awake calls, so it must end while `building` is still
    // raised and the new scene is still active.
    BuildScope scope;
    if (entry.builder) entry.builder(*scene);
  }
  --SS().building;
  // An additive load hands the active role back, even if the builder chose another active scene.
  // With no previous scene still loaded, the new one stays active.
  if (mode == LoadSceneMode::ADDITIVE && previous && previous->isLoaded()) w.active = previous;
  return scene;
}
}  // namespace

namespace internal {
void ClearBuildList() {
  SS().build.clear();
}

// Works in rounds, at most 16 per call, because a builder or a teardown may queue further
// requests.
void ProcessSceneLoads() {
  SceneState& s = SS();
  const int64_t frame = Time::frameCount();
  for (int guard = 0; guard < 16 && (!s.pending.empty() || !s.pendingUnloads.empty()); ++guard) {
    auto unloads = std::move(s.pendingUnloads);
    s.pendingUnloads.clear();
    for (Scene* sc : unloads) internal::Scenes().UnloadSceneNow(sc);

    std::vector<PendingLoad> due, later;
    // A background load requested on frame 10 is held back on frame 10 and due from frame 11; a
    // plain load is due at once.
    for (auto& p : s.pending) {
      // A background load never finishes on the frame that asked for it.
      if (p.async && p.requestedFrame >= frame)
        later.push_back(p);
      else
        due.push_back(p);
    }
    // Must come before the loads run: their builders append to `pending`, and assigning afterwards
    // would drop those requests.
    s.pending = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      Scene* scene = LoadNow(p.index, p.mode);
      if (p.async) {
        p.async->scene = scene;
        p.async->done = true;
      }
    }
    FlushDestroyQueue();
  }
}

// Empties the queues first, so no queued unload is left pointing at a destroyed scene. The build
// list stays.
void ResetScenes() {
  SceneState& s = SS();
  s.pending.clear();
  s.pendingUnloads.clear();
  internal::Scenes().DestroyEverything();
}
}  // namespace internal

void SceneManager::ClearBuildList() {
  internal::ClearBuildList();
}

int SceneManager::AddToBuild(const std::string& name, SceneBuilder builder) {
  SS().build.push_back({name, std::move(builder)});
  return static_cast<int>(SS().build.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(SS().build.size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  return ValidIndex(index) ? SS().build[static_cast<size_t>(index)].name : "";
}

// With duplicate names the lowest index wins; -1 means no match.
int SceneManager::GetBuildIndexByName(const std::string& name) {
  auto& b = SS().build;
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i].name == name) return static_cast<int>(i);
  return -1;
}

// True means the request was accepted; the scene may still be waiting in the queue.
bool SceneManager::LoadScene(int index, LoadSceneMode mode) {
  if (!ValidIndex(index)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(index));
    return false;
  }
  SceneState& s = SS();
  if (Runtime::inFrame() || s.building > 0) {
    s.pending.push_back({index, mode, nullptr, Time::frameCount()});
    return true;
  }
  LoadNow(index, mode);
  // Loads that the builder asked for, in order, once it is done.
  for (int guard = 0; guard < 16; ++guard) {
    // Background entries are passed over and stay queued for ProcessSceneLoads.
    auto it = std::find_if(s.pending.begin(), s.pending.end(),
                           [](const PendingLoad& p) { return !p.async; });
    if (it == s.pending.end()) break;
    // Copied out because the erase invalidates `it`, and the next builder may grow `pending`.
    PendingLoad next = *it;
    s.pending.erase(it);
    LoadNow(next.index, next.mode);
  }
  return true;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int index = GetBuildIndexByName(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene named \"" + name + "\" in the build");
    return false;
  }
  return LoadScene(index, mode);
}

AsyncLoad SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
  if (!ValidIndex(index)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(index));
    return AsyncLoad();
  }
  auto state = std::make_shared<AsyncLoad::State>();
  SS().pending.push_back({index, mode, state, Time::frameCount()});
  return AsyncLoad(state);
}

AsyncLoad SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  int index = GetBuildIndexByName(name);
  if (index < 0) {
    Log::Error("LoadSceneAsync: no scene named \"" + name + "\" in the build");
    return AsyncLoad();
  }
  return LoadSceneAsync(index, mode);
}

void SceneManager::UnloadScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return;
  // During a frame the caller may live in that scene: unload at the end of the frame.
  if (Runtime::inFrame())
    SS().pendingUnloads.push_back(scene);
  else
    internal::Scenes().UnloadSceneNow(scene);
}

Scene* SceneManager::GetActiveScene() {
  return internal::Scenes().active;
}

// Null, unloaded and persistent scenes are ignored silently, leaving the active scene as it was.
void SceneManager::SetActiveScene(Scene* scene) {
  internal::SceneRegistry& w = internal::Scenes();
  if (scene && scene->isLoaded() && scene != w.persistent) w.active = scene;
}

std::vector<Scene*> SceneManager::loadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : internal::Scenes().scenes) out.push_back(s.get());
  return out;
}

Scene* SceneManager::persistentScene() {
  return internal::Scenes().EnsurePersistentScene();
}

// Index -1 marks a scene that has no build list entry.
Scene* SceneManager::CreateScene(const std::string& name) {
  internal::SceneRegistry& w = internal::Scenes();
  Scene* s = w.NewScene(name, -1);
  if (!w.active) w.active = s;
  return s;
}

}  // namespace engine
