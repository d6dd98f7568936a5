// For the objects that live from the boot to the end of the game: the first of its type is
// kept across scene loads; a later copy (a scene loaded again) destroys its object and
// returns false.
#pragma once

#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"

namespace game {

template <class T>
bool PersistOnce(T& self) {
  engine::Scene* persistent = engine::SceneManager::persistentScene();
  for (T* other : engine::GameObject::FindObjectsOfType<T>(true)) {
    if (other != &self && other->gameObject().scene() == persistent) {
      engine::Destroy(&self.gameObject());
      return false;
    }
  }
  engine::DontDestroyOnLoad(&self.transform().root()->gameObject());
  return true;
}

}  // namespace game
