/*
 * Runs a level's entrance and exit around one counter of objects in flight. Awake gathers the
 * scene's animators, mechanisms and features, and Start sets the entrances going.
 * TryCheckConnectionsOnStart opens the level once the counter stands at zero. On the finish,
 * AnimateLevelOut starts the blinks and a one-second wait, after which ReallyAnimateLevelOut sends
 * the figure and fog away and a second wait leads to NextScene. Both waits are tweens, so
 * CancelLevelOut can stop the exit by killing them.
 */
#include "game/flow/LevelAnimationManager.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"
#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/flow/FigureAnimator.h"
#include "game/flow/ILevelIntroAnimated.h"
#include "game/flow/LevelProgressAnimator.h"
#include "game/flow/ObjectAnimator.h"
#include "game/flow/UIScript.h"
#include "game/networks/FeatureSymbolJoiner.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/MPTCombinedMovableArea.h"
#include "game/presentation/MPTCombinedShadow.h"
#include "game/symbols/FeatureSymbolScript.h"

namespace game {

namespace {
template <class T>
std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& raw) {
  return std::vector<engine::Ref<T>>(raw.begin(), raw.end());
}
}  // namespace

LevelAnimationManager* LevelAnimationManager::Get() {
  return engine::FindSingleton<LevelAnimationManager>();
}

void LevelAnimationManager::Awake() {
  featureSymbolScripts = RefsOf(engine::GameObject::FindObjectsOfType<FeatureSymbolScript>());
  featureSymbolJoinersScripts =
      RefsOf(engine::GameObject::FindObjectsOfType<FeatureSymbolJoiner>());
  objectAnimators = RefsOf(engine::GameObject::FindObjectsOfType<ObjectAnimator>());
  planeAreas = RefsOf(engine::GameObject::FindObjectsOfType<PlaneAreaScript>());
  introMechanisms = RefsOf(engine::GameObject::FindObjectsOfType<ILevelIntroAnimated>());
  // Neighbouring areas are compared in pairs, and the first pair whose forward directions differ
  // after rounding settles it. A pair with a lost area is skipped.
  for (size_t i = 1; i < planeAreas.size() && !isMultiPlaneLevel; ++i) {
    if (!planeAreas[i - 1] || !planeAreas[i]) continue;
    if (!MathHelper::CompareVectorsRoundTo(planeAreas[i - 1]->transform().forward(),
                                           planeAreas[i]->transform().forward(), 1))
      isMultiPlaneLevel = true;
  }
  if (isMultiPlaneLevel) SetMovableAreasFromUp();
}

// The counter is read right after the entrances are launched, so an entrance that has to hold the
// level must count itself inside StartAnimateLevelStart.
void LevelAnimationManager::Start() {
  for (const auto& animator : objectAnimators)
    if (animator) animator->StartAnimateLevelStart();
  for (const auto& mechanism : introMechanisms)
    if (mechanism) mechanism->StartAnimateLevelStart();
  // Nothing flies in: the level still waits one frame, until all its objects have started.
  if (animatingObjectsCounter == 0) StartRoutine(CheckWhenNothingFlies());
}

// If something was counted during the awaited frame, TryCheckConnectionsOnStart leaves the level
// waiting, and it has to be called again on arrival.
engine::Routine LevelAnimationManager::CheckWhenNothingFlies() {
  if (GameManagerScript* gm = GameManagerScript::Get()) gm->IsLevelAnimation = true;
  co_await engine::NextFrame{};
  TryCheckConnectionsOnStart();
}

void LevelAnimationManager::IncrementAnimatingObjects() {
  ++animatingObjectsCounter;
}

// Lowering the count does not open the level by itself; TryCheckConnectionsOnStart has to be
// called afterwards.
void LevelAnimationManager::DecrementAnimatingObjects() {
  if (animatingObjectsCounter <= 0) {
    engine::Log::Warning("an object arrived that the level intro did not count");
    return;
  }
  --animatingObjectsCounter;
}

void LevelAnimationManager::TryCheckConnectionsOnStart() {
  GameManagerScript* gm = GameManagerScript::Get();
  if (!IsAnimationStartComplete()) {
    if (gm) gm->IsLevelAnimation = true;
    return;
  }
  if (firstCheckDone_) return;
  // Set before CheckConnections runs, so a call that comes back here from inside it returns at
  // once.
  firstCheckDone_ = true;
  if (LevelProgressAnimator* progress = LevelProgressAnimator::Get())
    progress->CheckLoadTimeBetweenLevels();
  if (gm) gm->IsLevelAnimation = false;
  GrowShadowsAfterStartAnimation();
  if (gm) gm->CheckConnections(true);
}

engine::TweenHandle LevelAnimationManager::Timer(float seconds) {
  return engine::tween::Move(transform(), transform().position(), seconds);
}

void LevelAnimationManager::AnimateLevelOut() {
  // Features of tiles removed at the level's start do not blink.
  std::erase_if(featureSymbolScripts, [](const auto& s) { return !s; });
  std::erase_if(featureSymbolJoinersScripts, [](const auto& j) { return !j; });
  const size_t blinking = featureSymbolScripts.size() + featureSymbolJoinersScripts.size();
  // The pitch climbs from 1 to 2 across the whole list (a lone feature blinks at 1).
  const float a = 1.0f / (static_cast<float>(blinking) - 1.0f);
  // With 11 features the pitch step is 1 / 10: the last one gets delay 2 s, delay2 0.6 s and pitch
  // 2, and the victory sound follows at 11 * 0.06 = 0.66 s. With no features the step goes unused
  // and the sound's wait is 0.
  float delay = 0, delay2 = 0, pitch = 1;
  auto blink = [&](auto& feature) {
    feature.BlinkOnLevelFinish(delay, delay2, pitch);
    delay2 += kVictoryStep;
    pitch += a;
    delay += kBlinkStep;
  };
  for (const auto& symbol : featureSymbolScripts) blink(*symbol);
  for (const auto& joiner : featureSymbolJoinersScripts) blink(*joiner);
  engine::AudioManager::Play(AudioConfig::VIRRA_LEVEL_FINISH_NEW, 0.4f, 1);
  Timer(delay2).OnComplete(
      [] { engine::AudioManager::Play(AudioConfig::ANIMATE_LEVEL_VICTORY, 0.3f, 1); });
  Timer(kOutAfter).OnComplete([this] { ReallyAnimateLevelOut(); });
  AnimateFogOut();
}

void LevelAnimationManager::CancelLevelOut() {
  // Drops the waits made by Timer. The camera's tween below can hold the call to NextScene, so
  // both have to go: the finish may be called off in either phase.
  engine::tween::Kill(&transform());
  if (FigureAnimator* figure = FigureAnimator::Get()) figure->CancelOut();
  if (engine::Camera* cam = engine::Camera::main()) engine::tween::Kill(cam);
  if (UIScript* ui = UIScript::Get()) ui->ShowMenuButton();
}

void LevelAnimationManager::ReallyAnimateLevelOut() {
  LevelProgressAnimator* progress = LevelProgressAnimator::Get();
  if (progress) progress->SetLevelFinishTime();
  GameManagerScript* gm = GameManagerScript::Get();
  // With this flag the finish time is still recorded and the inner circle leaves, but nothing here
  // leads to NextScene.
  if (gm && gm->FORCE_NO_LEVEL_OUT_ANIMATION) {
    if (progress) progress->AnimateInnerCircleOut();
    return;
  }
  if (FigureAnimator* figure = FigureAnimator::Get()) figure->AnimateOut();
  if (progress) progress->AnimateInnerCircleOut();
  FogDisappear();
  engine::Camera* cam = engine::Camera::main();
  auto next = [] {
    if (GameManagerScript* manager = GameManagerScript::Get()) manager->NextScene();
  };
  // The size is tweened to its present value, so the view does not change; the tween serves as the
  // wait before the next scene.
  if (cam)
    engine::tween::OrthoSize(*cam, cam->orthographicSize, kNextSceneAfter)
        .SetEase(engine::Ease::IN_QUAD)
        .OnComplete(next);
  else
    Timer(kNextSceneAfter).OnComplete(next);
}

void LevelAnimationManager::SetMovableAreasFromUp() {
  for (MPTCombinedMovableArea* area :
       engine::GameObject::FindObjectsOfType<MPTCombinedMovableArea>())
    area->SetFromUp(true);
}

void LevelAnimationManager::GrowShadowsAfterStartAnimation() {
  for (MPTCombinedShadow* shadow : engine::GameObject::FindObjectsOfType<MPTCombinedShadow>())
    shadow->GrowAfterStartAnimation();
}

void LevelAnimationManager::AnimateFogOut() {
  if (BGFogAnimationScript* fog = BGFogAnimationScript::Get()) fog->AnimateOut();
}

void LevelAnimationManager::FogDisappear() {
  if (BGFogAnimationScript* fog = BGFogAnimationScript::Get()) fog->Disappear();
}

}  // namespace game
