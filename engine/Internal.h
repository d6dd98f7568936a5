// Hooks between engine modules; not for game code.
#pragma once

#include <cstdint>

namespace engine {
class Component;
namespace internal {

// Routines (Routine.cpp).
void UpdateRoutines(float scaledDt, float unscaledDt);
void StopRoutinesOf(const Component* owner);
void ResetRoutines();

// Resources (Resources.cpp).
void ClearResources();

// Physics (Physics.cpp): colliders register themselves.
void ResetPhysics();

// Scenes (SceneManager.cpp): loads due at the end of a frame; whole-world reset.
void ProcessSceneLoads();
void ResetScenes();
void ClearBuildList();

// Scene graph (SceneGraph.cpp): pending Start/Update and the end-of-frame destroy queue.
void UpdateComponents();
void FlushDestroyQueue();

void ResetLevelSelect();
void ResetApplication();

}  // namespace internal
}  // namespace engine
