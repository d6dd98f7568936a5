// The main loop. One frame:
//   1. time advances (scaled by the time scale),
//   2. UI pointer events are dispatched to buttons,
//   3. each active and enabled component gets Start (once) then Update, in creation order,
//      components created during the frame start on the next frame,
//   4. waiting routines resume, in start order,
//   5. tweens advance and fire their callbacks,
//   6. Destroy requests take effect,
//   7. scene loads due this frame happen,
//   8. the input's per-frame flags (down, up, scroll, keys pressed) clear.
// Headless runs step at a fixed 1/60 s.
#pragma once

#include <cstdint>

namespace engine {

constexpr float kFixedStep = 1.0f / 60.0f;

// Each call acts on the current world (engine/World.h) and on no other.
class Runtime {
 public:
  // Drops every scene, object, tween, routine, resource registration stays; resets time,
  // input, audio state and the random seed. Tests call it first.
  static void Reset(uint64_t seed = 1);
  // Also forgets the registered resources, templates and the build list.
  static void ResetAll(uint64_t seed = 1);
  static void Step(float dt = kFixedStep);
  static void StepFrames(int frames, float dt = kFixedStep);
  static void StepSeconds(float seconds, float dt = kFixedStep);
  static bool inFrame();  // true while Step runs
};

}  // namespace engine
