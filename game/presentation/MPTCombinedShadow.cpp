/*
 * Drives a skirt's fog colour, fog height, visibility and growth. Awake stores the resting
 * transform and flattens the parent, Start applies the device level, and GrowAfterStartAnimation
 * later scales the parent up. Visibility uses the skirt's own scale and growth uses the parent's,
 * so a hidden skirt stays hidden while its parent grows.
 */
#include "game/presentation/MPTCombinedShadow.h"

#include "engine/Audio.h"
#include "engine/Tween.h"
#include "game/core/AudioConfig.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/QualityManager.h"

namespace game {

void MPTCombinedShadow::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
  shadowMaterial =
      meshRenderer && meshRenderer->materialCount() > 0 ? meshRenderer->material(0) : nullptr;
  engine::Transform& t = transform();
  originalScale = t.localScale();
  originalPosition = t.position();
  originalLocalPosition = t.localPosition();
  // Comes after the positions are stored, since a parent scale of zero would collapse the world
  // position onto the parent.
  if (engine::Transform* parent = t.parent()) parent->SetLocalScale(engine::Vector3::zero());
  const BGGradientScript* gradient = BGGradientScript::Get();
  // A time of 0 sets the colour at once, without a fade.
  ChangeColorTo(gradient ? gradient->GetCurrentColorType() : BGGradientScript::EColorType::RED, 0);
}

void MPTCombinedShadow::Start() {
  ChangeQuality();
}

// Without a QualityManager the device counts as LOW_END and the skirt is hidden. Only the LOW_END
// branch can show it again.
void MPTCombinedShadow::ChangeQuality() {
  using L = QualityManager::EDeviceLevel;
  const QualityManager* quality = QualityManager::Get();
  const L level = quality ? quality->deviceLevel : L::LOW_END;
  const GameManagerScript* manager = GameManagerScript::Get();
  const bool removeOnLow = manager && manager->removeMPTonLOW_END;
  switch (level) {
    case L::HIGH_END:
      return;
    case L::MID_END:
      if (removeOnLow) Hide();
      return;
    case L::LOW_END:
      if (removeOnLow || !quality || !quality->isHighQuality)
        Hide();
      else
        Show();
      return;
  }
}

void MPTCombinedShadow::Hide() {
  engine::Transform& t = transform();
  // A second Hide in a row must not store the far-away position as the one to return to.
  if (!hidden_) {
    originalPosition = t.position();
    originalLocalPosition = t.localPosition();
  }
  hidden_ = true;
  t.SetLocalScale(engine::Vector3::zero());
  t.SetPosition({kFarAway, kFarAway, kFarAway});
}

void MPTCombinedShadow::Show() {
  engine::Transform& t = transform();
  t.SetLocalScale(originalScale);
  t.SetPosition(originalPosition);
  // Set last so that the local position wins: if the board has moved since Hide, the skirt still
  // sits right on it.
  t.SetLocalPosition(originalLocalPosition);
  hidden_ = false;
}

void MPTCombinedShadow::SetProgressBetween01(float v) {
  engine::Material* m = shadowMaterial;
  if (!m) return;
  // Only the height's own tween gives way: a theme's colour fade on the material runs on.
  engine::tween::Kill(this);
  const std::string property = fogHeightStart;
  // Starts from the material's current value, so an interrupted tween goes on without a jump.
  // Progress 0 leads to -3, 0.5 to -4.5 and 1 to -6.
  engine::tween::To([m, property] { return m->GetFloat(property); },
                    [m, property](float x) { m->SetFloat(property, x); }, -3 - 3 * v, 3, this);
}

void MPTCombinedShadow::ChangeColorTo(BGGradientScript::EColorType type, float t) {
  if (!shadowMaterial) return;
  // Red is also the fallback for a type that none of the tests below matches.
  engine::Color to = colorRed;
  if (type == BGGradientScript::EColorType::BLUE) to = colorBlue;
  if (type == BGGradientScript::EColorType::GREEN) to = colorGreen;
  if (type == BGGradientScript::EColorType::YELLOW) to = colorYellow;
  if (t <= 0)
    shadowMaterial->SetColor(fogColor, to);
  else
    engine::tween::MaterialColor(*shadowMaterial, fogColor, to, t);
}

void MPTCombinedShadow::GrowAfterStartAnimation() {
  engine::AudioManager::Play(AudioConfig::ANIMATE_LEVEL_OUT, 0.2f);
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  // Full width but no depth, so the growth shows along z only.
  parent->SetLocalScale({1, 1, 0});
  engine::tween::Scale(*parent, engine::Vector3(1, 1, kGrownDepth), 2);
}

}  // namespace game
