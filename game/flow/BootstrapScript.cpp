#include "game/flow/BootstrapScript.h"

namespace game {

engine::Ref<BootstrapScript> BootstrapScript::instance;

BootstrapScript* BootstrapScript::Get() {
  if (!instance) instance = engine::GameObject::FindObjectOfType<BootstrapScript>();
  return instance.get();
}

}  // namespace game
