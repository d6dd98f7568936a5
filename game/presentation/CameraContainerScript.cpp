/*
 * Keeps a single camera rig across scene loads.
 */
#include "game/presentation/CameraContainerScript.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/World.h"

namespace game {

CameraContainerScript* CameraContainerScript::Get() {
  return engine::FindSingleton<CameraContainerScript>();
}

void CameraContainerScript::Awake() {
  // The search finds this object too, so a count above 1 means another rig exists. The duplicate
  // returns before it is marked persistent.
  if (engine::GameObject::FindObjectsOfType<CameraContainerScript>().size() > 1) {
    engine::Destroy(&gameObject());
    return;
  }
  engine::DontDestroyOnLoad(&gameObject());
  engine::Log::Info("data folder: " + engine::Prefs::UserDataFolder().string());
}

}  // namespace game
