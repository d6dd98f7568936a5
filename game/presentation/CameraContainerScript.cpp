#include "game/presentation/CameraContainerScript.h"

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace game {

CameraContainerScript* CameraContainerScript::Get() {
  return engine::GameObject::FindObjectOfType<CameraContainerScript>();
}

void CameraContainerScript::Awake() {
  if (engine::GameObject::FindObjectsOfType<CameraContainerScript>().size() > 1) {
    engine::Destroy(&gameObject());
    return;
  }
  engine::DontDestroyOnLoad(&gameObject());
  engine::Log::Info("data folder: " + engine::Prefs::UserDataFolder().string());
}

}  // namespace game
