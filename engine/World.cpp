#include "engine/World.h"

#include "engine/Internal.h"
#include "engine/Platform.h"
#include "engine/Runtime.h"

namespace engine {

namespace internal {

constinit thread_local World* currentWorld = nullptr;

namespace {

constinit thread_local bool threadWorldEnded = false;

// The thread's default world: made on first use, destroyed when the thread ends.
struct ThreadWorld {
  std::unique_ptr<World> world = World::Create();
  ~ThreadWorld() {
    World* ending = world.get();
    world.reset();
    if (currentWorld == ending) currentWorld = nullptr;
    threadWorldEnded = true;
  }
};

}  // namespace

World& MakeThreadWorld() {
  if (threadWorldEnded) {
    // An engine call from a destructor after the thread's world ended: a world of its own,
    // kept until the process ends.
    currentWorld = World::Create().release();
    return *currentWorld;
  }
  thread_local ThreadWorld thread;
  currentWorld = thread.world.get();
  return *currentWorld;
}

}  // namespace internal

World::World()
    : platform_(DefaultPlatform()), scenes_(std::make_unique<internal::SceneRegistry>()) {}

std::unique_ptr<World> World::Create(uint64_t seed) {
  std::unique_ptr<World> world(new World());
  WorldScope scope(*world);
  Runtime::Reset(seed);  // every module as a reset leaves it; the clock starts now
  return world;
}

World::~World() {
  WorldScope scope(*this);
  Runtime::Reset();
  DestroyHeld();
  scenes_.reset();
}

void World::DestroyHeld() {
  auto destroy = [](Held& held) {
    Held doomed = std::exchange(held, Held{});
    if (doomed.object) doomed.destroy(doomed.object);
  };
  // Upper layers' slots first: they may hold handles into the engine's state. A destructor
  // that asks for a module again makes it anew; the next pass frees that one too.
  for (int pass = 0; pass < 4; ++pass) {
    bool any = false;
    while (!slots_.empty()) {
      auto entry = std::move(slots_.back());
      slots_.pop_back();
      destroy(entry.second);
      any = true;
    }
    for (size_t i = modules_.size(); i-- > 0;) {
      any = any || modules_[i].object;
      destroy(modules_[i]);
    }
    if (!any) break;
  }
}

void World::SetPlatform(std::shared_ptr<Platform> platform) {
  platform_ = platform ? std::move(platform) : DefaultPlatform();
}

}  // namespace engine
