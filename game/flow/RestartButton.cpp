/*
 * Ties the button's visibility to the active build index and, on a click, loads the active scene
 * again.
 */
#include "game/flow/RestartButton.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/flow/ActiveScene.h"

namespace game {

void RestartButton::Awake() {
  Bind([this] { RestartZurezu(); });
  SetAlpha(0.5f, interactable());
}

void RestartButton::Start() {
  if (ActiveBuildIndex() < kFirstIndexShown) {
    lockShow = true;
    SetAlpha(0, false);
  }
}

void RestartButton::FadeIn() {
  const int index = ActiveBuildIndex();
  // Worked out anew at each fade, as the active level may have changed: index 5 locks the button,
  // index 6 frees it.
  lockShow = index < kFirstIndexShown;
  if (!lockShow) FadeTo(kShownAlpha, kFadeSeconds, true);
}

void RestartButton::FadeInInstant() {
  if (ActiveBuildIndex() >= kFirstIndexShown) SetAlpha(kShownAlpha, true);
}

void RestartButton::RestartZurezu() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene || scene->buildIndex() < 0) return;
  // Time and running tweens are stopped before the reload is requested.
  engine::Time::SetTimeScale(0);
  engine::tween::KillAll(false);
  engine::SceneManager::LoadScene(scene->buildIndex());
}

}  // namespace game
