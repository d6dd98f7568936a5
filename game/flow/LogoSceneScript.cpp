/*
 * Builds the logo's show as one tween sequence in Start, while Update feeds the meter each frame.
 * The rates are stored between the hold and the fade-out, so they come from the first 1.4 seconds.
 */
#include "game/flow/LogoSceneScript.h"

#include "engine/Time.h"
#include "engine/Tween.h"

namespace game {

void LogoSceneScript::Awake() {
  engine::Application::SetTargetFrameRate(60);
  if (!picture) picture = GetComponent<engine::UIGroup>();
}

void LogoSceneScript::Start() {
  meter.timeleft = meter.updateInterval;
  // Set before the first Update, because the time scale goes into every sample.
  engine::Time::SetTimeScale(1);
  if (!picture) return;
  picture->alpha = 0;
  engine::Sequence s = engine::tween::CreateSequence(this);
  s.Append(engine::tween::Fade(*picture, 1, kFadeInSeconds));
  s.AppendInterval(kHoldSeconds);
  s.AppendCallback([this] { meter.Store(); });
  s.Append(engine::tween::Fade(*picture, 0, kFadeOutSeconds));
  s.AppendCallback([this] {
    if (showAfter) showAfter->SetActive(true);
  });
}

void LogoSceneScript::Update() {
  meter.Sample(engine::Time::displayDeltaTime(), engine::Time::timeScale());
}

}  // namespace game
