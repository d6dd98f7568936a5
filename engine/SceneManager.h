// Scenes by build index or name. A builder fills a new scene with objects; their Awake calls
// run in hierarchy order when the builder returns, Start before their first Update.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneGraph.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { SINGLE, ADDITIVE };

// Progress of a background load.
class AsyncLoad {
 public:
  bool isDone() const;
  float progress() const;  // 0 until done, then 1
  Scene* scene() const;    // the loaded scene once done
  struct State;
  explicit AsyncLoad(std::shared_ptr<State> s) : state_(std::move(s)) {}
  AsyncLoad() = default;

 private:
  std::shared_ptr<State> state_;
};

class SceneManager {
 public:
  static void ClearBuildList();
  static int AddToBuild(const std::string& name, SceneBuilder builder);  // returns the index
  static int sceneCountInBuildSettings();
  static std::string GetSceneNameByBuildIndex(int index);   // "" when out of range
  static int GetBuildIndexByName(const std::string& name);  // -1 when unknown

  // During a frame the load happens at the end of that frame; between frames at once.
  // SINGLE unloads every loaded scene except the persistent one. Unknown index or name:
  // logged, nothing happens, returns false.
  static bool LoadScene(int index, LoadSceneMode mode = LoadSceneMode::SINGLE);
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::SINGLE);
  // Done on a later frame (not the current one).
  static AsyncLoad LoadSceneAsync(int index, LoadSceneMode mode = LoadSceneMode::SINGLE);
  static AsyncLoad LoadSceneAsync(const std::string& name,
                                  LoadSceneMode mode = LoadSceneMode::SINGLE);
  static void UnloadScene(Scene* scene);

  static Scene* GetActiveScene();  // new objects go here
  static void SetActiveScene(Scene* scene);
  static std::vector<Scene*> loadedScenes();  // in load order, the persistent scene first
  static Scene* persistentScene();
  // A scene outside the build list, made and loaded at once (tests and tools).
  static Scene* CreateScene(const std::string& name);
};

}  // namespace engine
