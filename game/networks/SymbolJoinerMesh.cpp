/*
 * Shows a state by putting a material in slot 1 of the mesh renderer and blinks by tweening that
 * material's colour. SetConnectionState and both blink calls are gated by isBlinking, so the first
 * blink shuts out later state changes and later blinks alike. A blink starts two routines that
 * wait for the same delay, one for the colour and one for the tone, which keeps them together.
 * Both the state path and the blink path end in SetMaterial.
 */
#include "game/networks/SymbolJoinerMesh.h"

#include <string>
#include <utility>

#include "engine/Audio.h"
#include "engine/Tween.h"
#include "game/core/AudioConfig.h"
#include "game/symbols/SymbolNames.h"

namespace game {

namespace {

constexpr size_t kStateSlot = 1;
constexpr const char* kColorProperty = "_MainColor";
constexpr float kBlinkStepTime = 0.2f;
constexpr float kBlinkSoundVolume = 1.0f;

// Falls back to white when the material can't be loaded, so the blink colours are set in either
// case.
engine::Color MainColorOf(EHighlightState stateIn) {
  engine::Material* m = SymbolJoinerMesh::GetMaterialFromState(stateIn);
  return m ? m->GetColor(kColorProperty) : engine::Color::white();
}

}  // namespace

void SymbolJoinerMesh::Awake() {
  FindRenderer();
  blinkColorB = MainColorOf(EHighlightState::FINISH_B);
  blinkColorA = MainColorOf(EHighlightState::FINISH);
}

void SymbolJoinerMesh::FindRenderer() {
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
}

engine::Material* SymbolJoinerMesh::GetMaterialFromState(EHighlightState stateIn) {
  switch (stateIn) {
    case EHighlightState::OFF:
      return engine::Resources::LoadMaterial("Materials/SymbolJoinerMatOFF");
    case EHighlightState::FINISH:
      return engine::Resources::LoadMaterial("Materials/SymbolFillMatFINISH_A");
    // The other states, FINISH_B among them, build the file name from the state's name. OFF and
    // FINISH have their own cases because their file names don't follow that pattern.
    default:
      return engine::Resources::LoadMaterial("Materials/SymbolFillMat" +
                                             SymbolNames::HighlightStateName(stateIn));
  }
}

void SymbolJoinerMesh::SetConnectionState(EHighlightState stateIn) {
  if (isBlinking) return;
  // States other than these three give -1 and are ignored, so the finish material arrives only
  // through a blink.
  const int slot = stateIn == EHighlightState::GOOD    ? 0
                   : stateIn == EHighlightState::ERROR ? 1
                   : stateIn == EHighlightState::OFF   ? 2
                                                       : -1;
  if (slot < 0) return;
  engine::Ref<engine::Material>& material = stateMaterials_[slot];
  // A failed load leaves the entry empty, so the next call for that state tries again.
  if (!material) material = GetMaterialFromState(stateIn);
  SetMaterial(material.get());
}

void SymbolJoinerMesh::SetMaterial(engine::Material* materialIn) {
  // Owners set their pieces' state while they wake, before the pieces do.
  FindRenderer();
  if (!meshRenderer) return;
  // Slot 1 needs at least two entries: a renderer with one material grows to two, and slot 0 keeps
  // what it had.
  if (meshRenderer->materialCount() <= kStateSlot)
    meshRenderer->sharedMaterials.resize(kStateSlot + 1, nullptr);
  meshRenderer->SetSharedMaterial(kStateSlot, materialIn);
}

void SymbolJoinerMesh::BlinkOnce(float delay, float delay2, float calculatedPitch) {
  (void)delay2;
  if (isBlinking) return;
  // Set before the delay runs, so a state change during the wait can't replace the coming finish
  // colour.
  isBlinking = true;
  StartRoutine(SingleBlink(delay));
  StartRoutine(BlinkSound(delay, calculatedPitch));
}

void SymbolJoinerMesh::BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch) {
  (void)delay2;
  if (isBlinking) return;
  isBlinking = true;
  StartRoutine(EndlessBlink(delay));
  StartRoutine(BlinkSound(delay, calculatedPitch));
}

void SymbolJoinerMesh::TweenBlinkColor(engine::Color to, std::function<void()> then) {
  // An early return here drops `then` without running it, which also ends an endless blink.
  if (!meshRenderer || meshRenderer->materialCount() <= kStateSlot) return;
  engine::Material* m = meshRenderer->material(kStateSlot);
  if (!m) return;
  engine::TweenHandle t = engine::tween::MaterialColor(*m, kColorProperty, to, kBlinkStepTime);
  if (then) t.OnComplete(std::move(then));
}

engine::Routine SymbolJoinerMesh::SingleBlink(float delay) {
  co_await engine::WaitForSeconds{delay};
  SetMaterial(GetMaterialFromState(EHighlightState::FINISH));
  engine::Ref<SymbolJoinerMesh> self(this);
  // The piece may be gone when the first tween ends, so the reference is tested before the second
  // leg back to colour A.
  TweenBlinkColor(blinkColorB, [self] {
    if (self) self->TweenBlinkColor(self->blinkColorA, nullptr);
  });
}

engine::Routine SymbolJoinerMesh::EndlessBlink(float delay) {
  co_await engine::WaitForSeconds{delay};
  SetMaterial(GetMaterialFromState(EHighlightState::FINISH));
  // B, then A and B in turn, each leg starting when the one before arrives.
  struct Loop {
    static void Leg(engine::Ref<SymbolJoinerMesh> self, bool towardsA) {
      if (!self) return;
      // The next leg is started from the completion callback, not called directly, so the legs
      // follow each other in time. At 0.2 s a leg, B and back to A takes 0.4 s.
      self->TweenBlinkColor(towardsA ? self->blinkColorA : self->blinkColorB,
                            [self, towardsA] { Leg(self, !towardsA); });
    }
  };
  Loop::Leg(engine::Ref<SymbolJoinerMesh>(this), false);
}

engine::Routine SymbolJoinerMesh::BlinkSound(float delay, float calculatedPitch) {
  co_await engine::WaitForSeconds{delay};
  engine::AudioManager::Play(AudioConfig::VIRRA_SYMBOLS_OK, kBlinkSoundVolume, calculatedPitch);
}

}  // namespace game
