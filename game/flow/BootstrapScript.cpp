#include "game/flow/BootstrapScript.h"

#include "engine/World.h"

namespace game {

BootstrapScript* BootstrapScript::Get() {
  return engine::FindSingleton<BootstrapScript>();
}

}  // namespace game
