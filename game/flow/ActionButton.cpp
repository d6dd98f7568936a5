/*
 * The bound handler reads `action` at press time, so it can be assigned after Awake.
 */
#include "game/flow/ActionButton.h"

namespace game {

void ActionButton::Awake() {
  Bind([this] {
    if (action) action();
  });
}

}  // namespace game
