// Hooks between engine modules; not for game code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneGraph.h"
#include "engine/World.h"

namespace engine {
class Component;
struct Ray;
struct RaycastHit;
namespace internal {

// Routines (Routine.cpp).
void UpdateRoutines(float scaledDt, float unscaledDt);
void StopRoutinesOf(const Component* owner);
void ResetRoutines();

// Tweens (Tween.cpp): an object with tweens is going away.
void ForgetTweenTarget(Object& target);

// Resources (Resources.cpp).
void ClearResources();

// Physics (Physics.cpp): colliders register themselves.
void ResetPhysics();
// A transform that carries box colliders changed (itself or an ancestor).
void ColliderTransformMoved(const Transform& t);
// Tests every collider without the broadphase; the reference the fast path must match.
std::vector<RaycastHit> RaycastAllBruteForce(const Ray& ray, float maxDistance);

// Scenes (SceneManager.cpp): loads due at the end of a frame; whole-world reset.
void ProcessSceneLoads();
void ResetScenes();
void ClearBuildList();

// Scene graph (SceneGraph.cpp): pending Start/Update and the end-of-frame destroy queue.
void UpdateComponents();
void FlushDestroyQueue();

// UI (Renderers.cpp): forgets a button press in progress.
void ResetEventSystem();

void ResetLevelSelect();
void ResetApplication();

// A world's scenes and its per-frame component bookkeeping (SceneGraph.cpp).
class SceneRegistry {
 public:
  // Scenes: loaded ones in load order, the persistent scene first when it exists.
  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<std::unique_ptr<Scene>> unloaded;  // kept so stale pointers stay readable
  Scene* persistent = nullptr;
  Scene* active = nullptr;

  Scene* NewScene(const std::string& name, int buildIndex);
  Scene* EnsureActiveScene();
  Scene* EnsurePersistentScene();
  // Runs OnDestroy for every object of the scene, deletes them and drops the scene.
  void UnloadSceneNow(Scene* scene);
  // Everything goes, the persistent scene too.
  void DestroyEverything();

  // Components in creation order; destroyed ones leave a null until compaction.
  std::vector<Component*> components;
  size_t nullSlots = 0;
  uint64_t nextOrder = 1;
  int64_t unawoken = 0;  // components still waiting for Awake
  void Register(Component* c);
  void Unregister(Component* c);
  void Compact();
  void UpdateComponents();

  // Awake bookkeeping.
  int buildDepth = 0;
  std::vector<Ref<GameObject>> pendingAwake;
  void RequestAwake(GameObject* g);  // the object (and its subtree) may have waiting components
  void FlushPendingAwake();
  void AwakeSubtree(GameObject* top);

  // Destruction.
  struct DestroyRequest {
    Ref<GameObject> object;
    Ref<Component> component;
  };
  std::vector<DestroyRequest> destroyQueue;
  void RequestDestroy(GameObject* g);  // end of frame
  void RequestDestroy(Component* c);
  void DestroyObjectNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void FlushDestroyQueue();

  // Moves `top` and its subtree into `dst` (scene ownership only; links are the caller's).
  void MoveSubtreeToScene(GameObject* top, Scene* dst);
  static void DetachFromParentOrRoots(Transform& t);
  static std::vector<Transform*>* SiblingsOf(const Transform& t);  // parent's children or roots
  static void AddRoot(Scene* s, Transform* t);

  uint64_t transformEpoch = 0;
  // Bumped when an object is switched on or off or changes parent, or a component is enabled
  // or disabled: caches of what is active (objects, the broadphase) revalidate on it.
  uint64_t activationEpoch = 1;
  uint64_t nextObjectId = 1;
};

// The current world's.
inline SceneRegistry& Scenes() {
  return World::Current().scenes();
}

}  // namespace internal
}  // namespace engine
