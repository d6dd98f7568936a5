/*
 * Moves the hue a step each frame and tells the shadows, the fog and the inner circle when it
 * enters a new theme band. Update writes the colour to the material, reads it back and looks up
 * the band. Five locks, one for each band, make EnterBand run once on entry instead of on every
 * frame inside the band.
 */
#include "game/presentation/BGGradientScript.h"

#include "engine/World.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/BGSpriteOne.h"
#include "game/presentation/MPTCombinedShadow.h"

namespace game {

BGGradientScript* BGGradientScript::Get() {
  return engine::FindSingleton<BGGradientScript>();
}

void BGGradientScript::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // Stays null without a sprite renderer; the hue then still drifts and the themes still change,
  // but no background colour is written.
  material = spriteRenderer ? spriteRenderer->material.get() : nullptr;
  RefreshAllReferences();
}

void BGGradientScript::Start() {
  // The drift goes on from the colour the scene was made with.
  if (material) hSBColor = ColorUtil::ToHSB(material->GetColor(MainColor));
}

void BGGradientScript::RefreshAllReferences() {
  mPTCombinedShadows.clear();
  for (MPTCombinedShadow* s : engine::GameObject::FindObjectsOfType<MPTCombinedShadow>())
    mPTCombinedShadows.emplace_back(s);
  bGFogAnimationScript = BGFogAnimationScript::Get();
}

void BGGradientScript::SetColor(engine::Color color) {
  if (material) material->SetColor(MainColor, color);
}

std::optional<BGGradientScript::Band> BGGradientScript::BandOf(float h) {
  // All bounds are exclusive, so a hue of exactly 0.78 has no band and the current theme stays.
  if (h > 0.78f && h < 1) return Band{EColorType::RED, 0};
  if (h > 0.49f && h < 0.78f) return Band{EColorType::BLUE, 1};
  if (h > 0.25f && h < 0.49f) return Band{EColorType::GREEN, 2};
  if (h > 0.08f && h < 0.25f) return Band{EColorType::YELLOW, 3};
  // Red lies on both sides of the wrap, so it has two bands with separate locks: 0.9 uses lock 0
  // and 0.05 uses lock 4.
  if (h > 0 && h < 0.08f) return Band{EColorType::RED, 4};
  return std::nullopt;
}

bool* BGGradientScript::Lock(int index) {
  bool* locks[] = {&redChangeLock, &blueChangeLock, &greenChangeLock, &yellowChangeLock,
                   &redChangeLock2};
  return locks[index];
}

void BGGradientScript::Update() {
  // Past 0.98 the hue restarts at 0, and the step below lifts it to 0.00009, just inside the lower
  // red band.
  if (hSBColor.h > kHueWrap) hSBColor.h = 0;
  hSBColor.h += kHueStep;
  SetColor(ColorUtil::ToRGB(hSBColor));
  // The stored hue is the one that survives the trip through the material.
  if (material) hSBColor = ColorUtil::ToHSB(material->GetColor(MainColor));
  if (std::optional<Band> band = BandOf(hSBColor.h); band && !*Lock(band->lock)) EnterBand(*band);
}

void BGGradientScript::EnterBand(const Band& band) {
  // Closes this band's lock and opens the other four, so the band can fire again only after
  // another one has been entered.
  for (int i = 0; i < 5; ++i) *Lock(i) = i == band.lock;
  for (const auto& shadow : mPTCombinedShadows)
    if (shadow) shadow->ChangeColorTo(band.type, bgChangePartsAnimationTime);
  if (bGFogAnimationScript)
    bGFogAnimationScript->ChangeColorTo(band.type, bgChangePartsAnimationTime);
  if (BGSpriteOne* sprite = BGSpriteOne::Get()) sprite->ChangeColorTo(band.type);
  currentColorType = band.type;
}

}  // namespace game
