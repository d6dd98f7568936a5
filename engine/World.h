// The engine's world: everything the engine keeps for one running game. Its scenes and
// objects, physics, tweens, routines, time, input, audio, level select, preference stores,
// log sink, random source, UI events, cameras, the build list and the registered resources
// all live in a world, never in process-wide statics. Engine calls act on this thread's
// current world; a session makes its own world current while it steps it, so two sessions in
// two threads never meet.
//
//   std::unique_ptr<engine::World> world = engine::World::Create(seed);
//   {
//     engine::WorldScope scope(*world);  // current on this thread until the scope ends
//     content::RegisterAll();            // registrations belong to the world too
//     engine::Runtime::StepFrames(60);
//   }
//
// Every thread has a world from its first engine call on: a default one, made then and
// destroyed when the thread ends. Objects belong to the world that was current when they
// were made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/SceneGraph.h"

namespace engine {

class Platform;
class World;

namespace internal {
class SceneRegistry;

// The engine modules that keep state in a world, one slot each.
enum class ModuleId : uint8_t {
  RUNTIME,
  TIME,
  RANDOM,
  LOG,
  INPUT,
  AUDIO,
  CAMERAS,
  EVENTS,
  SCENES,
  LEVEL_SELECT,
  PREFS,
  RESOURCES,
  ROUTINES,
  TWEENS,
  PHYSICS,
  COUNT
};

// This thread's current world; null until the first engine call (constinit: no guard on use).
extern constinit thread_local World* currentWorld;
World& MakeThreadWorld();

// A distinct address per type: the key of a world's typed slots.
template <class T>
inline constexpr char kSlotKey = 0;
}  // namespace internal

class World {
 public:
  static std::unique_ptr<World> Create(uint64_t seed = 1);
  // This thread's current world (there is always one).
  static World& Current() {
    if (World* w = internal::currentWorld) [[likely]]
      return *w;
    return internal::MakeThreadWorld();
  }
  // Makes `w` this thread's current world until another is made current (a scope that ends
  // restores the one it found); null: the thread's own world again. For owners of a world
  // whose lifetimes do not nest, such as sessions.
  static void MakeCurrent(World* w) { internal::currentWorld = w; }

  // Ends every scene (OnDestroy runs) and frees the world's state.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Files, the data folder, the clock, log output and native services. Until one is set: the
  // standard library's (StdPlatform).
  Platform& platform() const { return *platform_; }
  const std::shared_ptr<Platform>& sharedPlatform() const { return platform_; }
  // Null goes back to the standard library's.
  void SetPlatform(std::shared_ptr<Platform> platform);

  // A value of type T that belongs to this world, made on first use and destroyed with it:
  // layers above the engine keep their per-world state here (see FindSingleton below).
  template <class T>
  T& Slot() {
    const void* key = &internal::kSlotKey<T>;
    for (auto& [k, held] : slots_)
      if (k == key) return *static_cast<T*>(held.object);
    slots_.emplace_back(key, Held::Make<T>());
    return *static_cast<T*>(slots_.back().second.object);
  }

  // Engine modules only: a module's state in this world, made on first use.
  template <class T>
  T& Module(internal::ModuleId id) {
    Held& held = modules_[static_cast<size_t>(id)];
    if (!held.object) [[unlikely]]
      held = Held::Make<T>();
    return *static_cast<T*>(held.object);
  }
  internal::SceneRegistry& scenes() const { return *scenes_; }

 private:
  World();

  // A value owned through a type-erased pointer.
  struct Held {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    template <class T>
    static Held Make() {
      return {new T(), [](void* p) { delete static_cast<T*>(p); }};
    }
  };
  void DestroyHeld();

  std::shared_ptr<Platform> platform_;
  std::unique_ptr<internal::SceneRegistry> scenes_;
  std::array<Held, static_cast<size_t>(internal::ModuleId::COUNT)> modules_{};
  std::vector<std::pair<const void*, Held>> slots_;
};

// Makes `w` current on this thread until the scope ends, then restores the previous one.
class WorldScope {
 public:
  explicit WorldScope(World& w) : previous_(internal::currentWorld) { internal::currentWorld = &w; }
  ~WorldScope() { internal::currentWorld = previous_; }
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;

 private:
  World* previous_;
};

// The current world's one component of type T, for singletons' Get(): found by a scene-wide
// search, kept in the world, and found again once the kept one is gone.
template <class T>
T* FindSingleton() {
  Ref<T>& cached = World::Current().Slot<Ref<T>>();
  if (!cached) cached = GameObject::FindObjectOfType<T>();
  return cached.get();
}

}  // namespace engine
