/*
 * Drives one world a frame at a time: time and UI events first, then components, routines, tweens
 * and audio, then deferred destruction and scene loads. The per-world flag behind inFrame is up
 * for the whole step, and Destroy in the scene graph reads it to choose between queueing and
 * acting at once. Reset clears the subsystems of the current world; ResetAll also drops
 * registrations.
 */
#include "engine/Runtime.h"

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Internal.h"
#include "engine/Random.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {

namespace {
struct FrameState {
  bool inFrame = false;
};

bool& InFrame() {
  return World::Current().Module<FrameState>(internal::ModuleId::RUNTIME).inFrame;
}
}  // namespace

bool Runtime::inFrame() {
  return InFrame();
}

void Runtime::Step(float dt) {
  bool& inFrame = InFrame();
  if (inFrame) return;  // no nested frames
  inFrame = true;
  Time::Advance(dt);
  EventSystem::Dispatch();
  internal::UpdateComponents();
  internal::UpdateRoutines(Time::deltaTime(), Time::unscaledDeltaTime());
  tween::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  AudioManager::Update(Time::unscaledDeltaTime());
  internal::FlushDestroyQueue();
  internal::ProcessSceneLoads();
  // Objects queued for destruction while scenes were being loaded go in this same frame.
  internal::FlushDestroyQueue();
  Input::EndFrame();
  inFrame = false;
}

void Runtime::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Runtime::StepSeconds(float seconds, float dt) {
  if (dt <= 0) return;
  // Whole frames; a remainder below a thousandth of a step is rounding, not a frame.
  int frames = static_cast<int>(seconds / dt + 0.999f);
  // With 0.5 s at 1/60 s the quotient 30 becomes 30.999 and is cut to 30 frames.
  StepFrames(frames, dt);
}

void Runtime::Reset(uint64_t seed) {
  InFrame() = false;
  tween::KillAll(false);
  internal::ResetRoutines();
  internal::ResetScenes();
  internal::ResetPhysics();
  internal::ResetEventSystem();
  Input::Reset();
  AudioManager::Reset();
  internal::ResetLevelSelect();
  internal::ResetApplication();
  Time::Reset();
  Random::Seed(seed);
  Screen::SetSize(1280, 720);
}

void Runtime::ResetAll(uint64_t seed) {
  Reset(seed);
  internal::ClearResources();
  internal::ClearBuildList();
}

}  // namespace engine
