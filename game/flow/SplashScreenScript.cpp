/*
 * Runs the splash as a chain of tween callbacks: fade in, thin the fog, fade out, store the rates,
 * load the boot level. Timers beside that chain open and close the window in which Update samples
 * the frame rate.
 */
#include "game/flow/SplashScreenScript.h"

#include "engine/LevelSelect.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/presentation/BGFogAnimationScript.h"

namespace game {

void SplashScreenScript::Awake() {
  // A target of 120 lets the rates rise above the 60 that the logo asks for.
  engine::Application::SetTargetFrameRate(120);
  engine::QualitySettings::SetAntiAliasing(2);
  if (!picture) picture = GetComponent<engine::UIGroup>();
  // The first sample covers one frame.
  meter.timeleft = 0;
}

engine::TweenHandle SplashScreenScript::Timer(float seconds) {
  // A move to the place where the object already stands changes nothing visible and serves as a
  // delay.
  return engine::tween::Move(transform(), transform().position(), seconds);
}

void SplashScreenScript::Start() {
  if (picture) picture->alpha = 0;
  Timer(kMeasureAfter).OnComplete([this] { measureFps = true; });
  // This fade starts the chain that ends in loading the boot level, so the scene needs a picture.
  if (picture)
    engine::tween::Fade(*picture, 1, kFadeInSeconds).OnComplete([this] { OnFadeInComplete(); });
  SetFogsProgress(0.2f);
}

void SplashScreenScript::OnFadeInComplete() {
  SetFogsProgress(0.18f);
  Timer(kFogClearsAfter).OnComplete([this] {
    FogsDisappearQuick();
    // Counts from the moment the fog clears, so the clearing itself is still measured.
    Timer(kStopMeasuringAfter).OnComplete([this] { measureFps = false; });
  });
  if (picture)
    engine::tween::Fade(*picture, 0, kFadeOutSeconds).SetDelay(kFadeOutDelay).OnComplete([this] {
      OnFadeOutComplete();
    });
}

void SplashScreenScript::OnFadeOutComplete() {
  // The rates are stored before the scene is left.
  meter.Store();
  engine::LevelSelect::LoadLevel(kBootLevel);
}

void SplashScreenScript::Update() {
  if (measureFps) meter.Sample(engine::Time::displayDeltaTime(), engine::Time::timeScale());
}

void SplashScreenScript::SetFogsProgress(float progress) {
  for (BGFogAnimationScript* fog : engine::GameObject::FindObjectsOfType<BGFogAnimationScript>())
    fog->SetProgressBetween01(progress);
}

void SplashScreenScript::FogsDisappearQuick() {
  for (BGFogAnimationScript* fog : engine::GameObject::FindObjectsOfType<BGFogAnimationScript>())
    fog->DisappearQuick();
}

}  // namespace game
