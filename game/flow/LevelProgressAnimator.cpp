/*
 * Turns the state of the symbol tiles into one value and spreads it over the background, and keeps
 * the clock readings around a level change. AnimateLevelProgress computes the value with
 * ProgressOf and hands it to ShowProgress. SetLevelFinishTime stores a reading in the world, and
 * CheckLoadTimeBetweenLevels compares a later reading with it.
 */
#include "game/flow/LevelProgressAnimator.h"

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/core/MathHelper.h"
#include "game/core/PrefsConfig.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/BGGradientScript.h"
#include "game/presentation/BGSpriteOne.h"
#include "game/presentation/MPTCombinedShadow.h"
#include "game/tiles/TileScript.h"

namespace game {

namespace {
// When the last level animated out: it outlives that level's scene, in the world.
struct LevelFinishTime {
  int64_t ticks = 0;
};

int64_t& FinishTicks() {
  return engine::World::Current().Slot<LevelFinishTime>().ticks;
}
}  // namespace

LevelProgressAnimator* LevelProgressAnimator::Get() {
  return engine::FindSingleton<LevelProgressAnimator>();
}

// Four symbol tiles with three satisfied and one in conflict give 75 - 25 = 50, which maps to
// 0.75. A tile without a feature still counts in n, so it pulls the value towards the middle.
float LevelProgressAnimator::ProgressOf(const std::vector<engine::Ref<TileScript>>& tiles) {
  int n = 0, k = 0, g = 0;
  for (const auto& ref : tiles) {
    const TileScript* tile = ref.get();
    if (!tile) continue;
    if (tile->featureType != EFeatureType::SYMBOLS &&
        tile->featureType != EFeatureType::SYMBOL_LASERS)
      continue;
    ++n;
    const IFeature* feature = tile->featureInterface.get();
    if (!feature) continue;
    if (feature->IsConflict()) ++k;
    if (feature->IsOk()) ++g;
  }
  // Without symbol tiles the shares below would divide by zero.
  if (n == 0) return kNeutralProgress;
  const float share = static_cast<float>(g) * 100.0f / static_cast<float>(n) -
                      static_cast<float>(k) * 100.0f / static_cast<float>(n);
  return MathHelper::MapValueBetween(share, -100, 100, 0, 1);
}

void LevelProgressAnimator::AnimateLevelProgress(
    const std::vector<engine::Ref<TileScript>>& tiles) {
  GameManagerScript* gm = GameManagerScript::Get();
  if (gm && gm->isIconScene) return;
  levelProgress = ProgressOf(tiles);
  ShowProgress(levelProgress);
}

// Seconds times 1e7 are ticks of 100 ns, the unit of kLongGapTicks.
int64_t LevelProgressAnimator::NowTicks() {
  // The platform's clock never goes back; only the gap between two readings counts.
  return static_cast<int64_t>(engine::World::Current().platform().Now() * 1e7);
}

void LevelProgressAnimator::SetLevelFinishTime() {
  FinishTicks() = NowTicks();
}

int64_t LevelProgressAnimator::timeLevelFinish() {
  return FinishTicks();
}

void LevelProgressAnimator::CheckLoadTimeBetweenLevels() {
  timeLevelLoad = NowTicks();
  // Zero means that no finish was recorded in this world, so a first level is not taken for a long
  // gap. The flag below is set here but not cleared.
  const int64_t finish = FinishTicks();
  if (finish > 0 && timeLevelLoad - finish >= kLongGapTicks)
    engine::Prefs::file().SetInt(PrefsConfig::OVERRIDE_LEVEL_IN_ANIMATION, 1);
}

void LevelProgressAnimator::ShowProgress(float value) {
  if (BGSpriteOne* inner = BGSpriteOne::Get()) inner->SetColorBetween01(value, false);
  if (BGFogAnimationScript* fog = BGFogAnimationScript::Get()) fog->SetProgressBetween01(value);
  // The shadows the background gathered when the level started: no scene-wide search per check.
  if (BGGradientScript* gradient = BGGradientScript::Get())
    for (const auto& shadow : gradient->mPTCombinedShadows)
      if (shadow) shadow->SetProgressBetween01(value);
}

void LevelProgressAnimator::AnimateInnerCircleOut() {
  if (BGSpriteOne* inner = BGSpriteOne::Get()) inner->AnimateOut();
}

}  // namespace game
