// One visible piece of a joiner's or a symbol's picture. Its second material slot shows the
// owner's state (good, error, off); at the level's end the piece blinks and then keeps its
// finish colour whatever the state does.
//
//   piece->SetConnectionState(EHighlightState::GOOD);   // slot 1 takes the GOOD material
//   piece->BlinkOnLevelFinish(0.4f, 0, 1.5f);           // blinks from 0.4 s, a tone at 1.5
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class SymbolJoinerMesh : public engine::Component {
 public:
  // Slot 1 carries the state material.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  // Set when a blink starts and never cleared: state changes are ignored from then on.
  bool isBlinking = false;
  engine::Color blinkColorB;
  engine::Color blinkColorA;

  void Awake() override;

  void SetConnectionState(EHighlightState stateIn);
  // A missing material leaves the slot empty.
  void SetMaterial(engine::Material* materialIn);
  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  // One blink after `delay`, then the piece stays in the finish colour. `delay2` has no effect.
  void BlinkOnce(float delay, float delay2, float calculatedPitch);
  // Blinks from `delay` on until the scene goes. `delay2` has no effect.
  void BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch);

 private:
  void FindRenderer();
  engine::Routine SingleBlink(float delay);
  engine::Routine EndlessBlink(float delay);
  engine::Routine BlinkSound(float delay, float calculatedPitch);
  // Tweens the slot-1 material's colour; `then` runs when it arrives.
  void TweenBlinkColor(engine::Color to, std::function<void()> then);

  // GOOD, ERROR and OFF, found on first use: every check shows the state again.
  engine::Ref<engine::Material> stateMaterials_[3];
};

}  // namespace game
