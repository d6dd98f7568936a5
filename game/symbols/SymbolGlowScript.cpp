#include "game/symbols/SymbolGlowScript.h"

#include "engine/Tween.h"
#include "game/symbols/SymbolNames.h"

namespace game {

namespace {

constexpr float kColorTime = 0.05f;

}  // namespace

void SymbolGlowScript::Awake() {
  Renderer();
  colorTransparent = engine::Color(1, 1, 1, 0);
  colorGood = engine::Color(0, 1, 0, 0.5f);
  colorError = engine::Color(1, 0, 0, 0.3f);
}

void SymbolGlowScript::Start() {
  // Nothing is known until the level's first check: the glow shows no state before it.
  if (Renderer()) spriteRenderer->color = colorTransparent;
}

engine::SpriteRenderer* SymbolGlowScript::Renderer() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return spriteRenderer.get();
}

engine::Sprite* SymbolGlowScript::GetSpriteFromState(ESymbolType symbolTypeIn) {
  return engine::Resources::LoadSprite("Sprites/glow_podkladka_" +
                                       SymbolNames::LowerSymbolTypeName(symbolTypeIn));
}

void SymbolGlowScript::SetSpriteBySymbolType(ESymbolType symbolTypeIn) {
  if (Renderer()) spriteRenderer->sprite = GetSpriteFromState(symbolTypeIn);
}

void SymbolGlowScript::SetConnectionState(EHighlightState stateIn) {
  if (!Renderer()) return;
  engine::Color to;
  switch (stateIn) {
    case EHighlightState::GOOD:
      to = colorGood;
      break;
    case EHighlightState::ERROR:
      to = colorError;
      break;
    case EHighlightState::OFF:
    case EHighlightState::OFF_BUT_CONNECT:
      to = colorTransparent;
      break;
    default:
      engine::tween::Kill(spriteRenderer.get());
      return;
  }
  engine::tween::Kill(spriteRenderer.get());
  // Every check shows the state again, often right after a passing other one: a glow that
  // shows it already has nothing to animate, whichever way its tween was going.
  if (spriteRenderer->color == to) return;
  engine::tween::Color(*spriteRenderer, to, kColorTime);
}

}  // namespace game
