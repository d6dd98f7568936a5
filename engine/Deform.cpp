/*
 * Advances an animated ripple's phase by its speed times the frame time.
 */
#include "engine/Deform.h"

#include "engine/Time.h"

namespace engine {

void RippleModifier::Update() {
  if (animate) phase += speed * Time::deltaTime();
}

}  // namespace engine
