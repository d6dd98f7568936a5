/*
 * Shrinks the fog to nothing on waking, then grows it to its saved scale in Start. Awake reads the
 * colours and finds the renderer before it applies the first colour, which needs both. Hide sets
 * hidden_, and the later scale animations test it, so a hidden fog is not scaled up again.
 * Progress drives the ripple and the music together, while the gradient script drives the colour.
 */
#include "game/presentation/BGFogAnimationScript.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"
#include "game/flow/QualityManager.h"

namespace game {

namespace {

constexpr float kMeltAmount = 8;

bool HasPlaylist(const std::string& name) {
  for (const std::string& p : engine::AudioManager::playlists())
    if (p == name) return true;
  return false;
}

bool InUnitRange(float v) {
  return !std::isnan(v) && v >= 0 && v <= 1;
}

}  // namespace

BGFogAnimationScript* BGFogAnimationScript::Get() {
  return engine::FindSingleton<BGFogAnimationScript>();
}

void BGFogAnimationScript::Awake() {
  colorRed = ColorUtil::HexToColor(colorRedHex);
  colorBlue = ColorUtil::HexToColor(colorBlueHex);
  colorGreen = ColorUtil::HexToColor(colorGreenHex);
  colorYellow = ColorUtil::HexToColor(colorYellowHex);
  engine::Transform& t = transform();
  originalPosition = t.position();
  // Saved before the scale is zeroed below, since Start and AnimateOut use it as their target.
  originalScale = t.localScale();
  t.SetLocalScale(engine::Vector3::zero());
  t.SetParent(nullptr);
  meshRenderer = GetComponent<engine::MeshRenderer>();
  const BGGradientScript* gradient = BGGradientScript::Get();
  // A time of 0 sets the colour at once instead of fading. Without a gradient in the scene the fog
  // starts red.
  ChangeColorTo(gradient ? gradient->GetCurrentColorType() : BGGradientScript::EColorType::RED, 0);
  SetUpRipple();
}

void BGFogAnimationScript::SetUpRipple() {
  if (!overrideLogoScene) {
    const QualityManager* quality = QualityManager::Get();
    // A missing quality manager counts as a weak device. Returning here leaves `ripple` empty,
    // which SetProgressBetween01 checks for.
    if (!quality || quality->deviceLevel == QualityManager::EDeviceLevel::LOW_END) {
      Hide();
      return;
    }
  }
  if (!GetComponent<engine::ModifierHost>()) gameObject().AddComponent<engine::ModifierHost>();
  engine::RippleModifier* r = gameObject().AddComponent<engine::RippleModifier>();
  r->amplitude = amp;
  r->flex = flex;
  r->wave = wave;
  r->speed = speed;
  r->animate = true;
  ripple = r;
  if (overrideLogoScene) gameObject().AddComponent<engine::MeltModifier>()->amount = kMeltAmount;
  ChangeQuality(false);
}

void BGFogAnimationScript::Start() {
  if (hidden_) return;
  const engine::Scene* scene = gameObject().scene();
  // The growth takes 0.5 s in the logo scene and 3 s elsewhere. This goes by the scene's name, not
  // by overrideLogoScene.
  const bool logo = scene && scene->name() == kLogoScene;
  engine::tween::Scale(transform(), originalScale, logo ? 0.5f : 3.0f);
}

void BGFogAnimationScript::Hide() {
  hidden_ = true;
  // A scale tween still running would undo the zero scale set next, so it is stopped first.
  engine::tween::Kill(&transform());
  transform().SetLocalScale(engine::Vector3::zero());
  transform().SetPosition({kFarAway, kFarAway, kFarAway});
}

void BGFogAnimationScript::SetProgressBetween01(float v) {
  engine::RippleModifier* r = ripple.get();
  if (!r) return;
  // Both tweens below carry the modifier as their target, so this stops the pair from the previous
  // progress value before new ones start.
  engine::tween::Kill(r);
  // Progress 0 gives wave 1 and flex 1, 0.5 gives 2 and 0.75, and 1 gives 3 and 0.5. These are
  // absolute targets and don't depend on the `wave` and `flex` fields.
  const float toWave = 1 + 2 * v, toFlex = 1 - 0.5f * v;
  if (!std::isnan(toWave))
    engine::tween::To([r] { return r->wave; }, [r](float x) { r->wave = x; }, toWave, 1, r);
  if (!std::isnan(toFlex))
    engine::tween::To([r] { return r->flex; }, [r](float x) { r->flex = x; }, toFlex, 1, r);
  if (!HasPlaylist(AudioConfig::DARK_PLAYLIST)) return;
  const float dark = 1 - v, light = v;
  // The two volumes sum to 1: progress 0.25 fades dark to 0.75 and light to 0.25. A value outside
  // 0 to 1 still moves the ripple but leaves the music alone.
  if (InUnitRange(dark) && InUnitRange(light)) {
    engine::AudioManager::FadePlaylist(AudioConfig::DARK_PLAYLIST, dark, 1);
    engine::AudioManager::FadePlaylist(AudioConfig::LIGHT_PLAYLIST, light, 1);
  }
}

engine::Material* BGFogAnimationScript::FogMaterial() {
  return meshRenderer && meshRenderer->materialCount() > 0 ? meshRenderer->material(0) : nullptr;
}

void BGFogAnimationScript::ChangeColorTo(BGGradientScript::EColorType type, float t) {
  engine::Material* m = FogMaterial();
  if (!m) return;
  // Red is the default, kept when none of the three tests below matches.
  engine::Color to = colorRed;
  if (type == BGGradientScript::EColorType::BLUE) to = colorBlue;
  if (type == BGGradientScript::EColorType::GREEN) to = colorGreen;
  if (type == BGGradientScript::EColorType::YELLOW) to = colorYellow;
  if (t <= 0)
    m->SetColor(fogColor, to);
  else
    engine::tween::MaterialColor(*m, fogColor, to, t);
}

void BGFogAnimationScript::ChangeQuality(bool /*changeByButton*/) {
  if (overrideLogoScene) return;
  const QualityManager* quality = QualityManager::Get();
  // This can hide the fog but not bring it back: hidden_ is not reset when the quality rises
  // again.
  if (!quality || quality->deviceLevel == QualityManager::EDeviceLevel::LOW_END) Hide();
}

void BGFogAnimationScript::AnimateOut() {
  if (!hidden_) engine::tween::Scale(transform(), originalScale * 1.1f, 1);
}

void BGFogAnimationScript::Disappear() {
  if (!hidden_) engine::tween::Scale(transform(), engine::Vector3::zero(), 3);
}

void BGFogAnimationScript::DisappearQuick() {
  if (!hidden_) engine::tween::Scale(transform(), engine::Vector3::zero(), 0.8f);
}

}  // namespace game
