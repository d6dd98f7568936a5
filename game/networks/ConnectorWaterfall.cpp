/*
 * Notes the scale the decoration was created with, then keeps it at zero; only a hide starts a
 * tween.
 */
#include "game/networks/ConnectorWaterfall.h"

#include "engine/Tween.h"

namespace game {

void ConnectorWaterfall::Awake() {
  originalScale = transform().localScale();
  transform().SetLocalScale(engine::Vector3::zero());
}

void ConnectorWaterfall::Show(bool state) {
  if (state) return;
  engine::tween::Scale(transform(), engine::Vector3::zero(), kHideTime);
}

}  // namespace game
