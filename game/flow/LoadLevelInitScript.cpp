/*
 * Shows and hides the level-select screen and carries an icon's click through to the level load.
 * The glue persists across scenes with the screen's root beneath it; a duplicate does nothing in
 * Start. ShowMenu and HideMenu slide the camera, and the screen follows it. HandleLevelLoad
 * latches clickHandled, waits briefly, stops time and loads; if the latch is still set some frames
 * later, RecoverUnstartedLevel clears it and lets time run again.
 */
#include "game/flow/LoadLevelInitScript.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"
#include "game/flow/LevelSelectIcon.h"
#include "game/flow/LevelSelectScreen.h"
#include "game/flow/PersistOnce.h"
#include "game/flow/UIScript.h"
#include "game/presentation/MenuCameraColorScript.h"

namespace game {

LoadLevelInitScript* LoadLevelInitScript::Get() {
  return engine::FindSingleton<LoadLevelInitScript>();
}

void LoadLevelInitScript::Awake() {
  duplicate_ = !PersistOnce(*this);
}

void LoadLevelInitScript::Start() {
  if (duplicate_) return;
  FindParts();
  HideMenu(true);
}

// Called again on each show and hide, so a part that was missing or lost with its scene can still
// be picked up later.
void LoadLevelInitScript::FindParts() {
  if (!levelSelectRoot) {
    levelSelectRoot = engine::GameObject::Find(kLevelSelectRootName);
    // Under the glue it survives the scene loads with it.
    if (levelSelectRoot) levelSelectRoot->transform().SetParent(&transform());
  }
  if (!camera2D) camera2D = engine::GameObject::Find(kCamera2DName);
  if (LevelSelectScreen* screen = Screen(); screen && camera2D)
    screen->camera2D = &camera2D->transform();
}

LevelSelectScreen* LoadLevelInitScript::Screen() const {
  return levelSelectRoot ? levelSelectRoot->GetComponent<LevelSelectScreen>() : nullptr;
}

void LoadLevelInitScript::ShowMenu() {
  FindParts();
  if (levelSelectRoot) levelSelectRoot->SetActive(true);
  // Brings the icons up to date before they slide into view.
  if (LevelSelectScreen* screen = Screen()) screen->Refresh();
  FadeMenuCameraColor(true);
  if (camera2D)
    if (auto* cam = camera2D->GetComponent<engine::Camera>()) cam->SetEnabled(true);
  SlideCamera(0, kSlideSeconds);
}

void LoadLevelInitScript::HideMenu(bool init) {
  FindParts();
  float seconds = kSlideSeconds;
  if (init) {
    if (camera2D)
      if (auto* cam = camera2D->GetComponent<engine::Camera>()) cam->SetEnabled(false);
    seconds = 0;
  } else {
    FadeMenuCameraColor(false);
  }
  SlideCamera(LevelSelectScreen::kHiddenCameraY, seconds);
  // The root stays active while the screen slides away. The menu may have been reopened by then,
  // so its state is asked when the delay ends and not now.
  Invoke(kDeactivateAfter, [this] {
    UIScript* ui = UIScript::Get();
    if (levelSelectRoot && !(ui && ui->IsMenuOpened())) levelSelectRoot->SetActive(false);
  });
}

void LoadLevelInitScript::SlideCamera(float y, float seconds) {
  if (!camera2D) return;
  engine::Transform& t = camera2D->transform();
  // Ends a slide still under way; otherwise a quick reopening would leave two tweens pulling the
  // camera to different heights.
  engine::tween::Kill(&t);
  LevelSelectScreen* screen = Screen();
  engine::Ref<LevelSelectScreen> follow = screen;
  if (seconds <= 0) {
    t.SetLocalPosition({t.localPosition().x, y, t.localPosition().z});
    // No tween runs here to call FollowCamera, so the screen is placed directly.
    if (screen) screen->FollowCamera();
    return;
  }
  engine::tween::LocalMoveAxis(t, 1, y, seconds).OnUpdate([follow] {
    if (follow) follow->FollowCamera();
  });
}

void LoadLevelInitScript::HandleLevelLoad(LevelSelectIcon* icon) {
  if (clickHandled || !icon) return;
  clickHandled = true;
  engine::AudioManager::Play(AudioConfig::CLICK, 0.2f, 0.5f);
  // The icon may be gone when the delay ends; the reference then tests false.
  engine::Ref<LevelSelectIcon> chosen = icon;
  Invoke(kClickDelay, [chosen] {
    engine::Time::SetTimeScale(0);
    engine::tween::KillAll(false);
    if (!chosen) return;
    chosen->Load();
    if (LoadLevelInitScript* glue = Get()) glue->StartRoutine(glue->RecoverUnstartedLevel());
  });
}

engine::Routine LoadLevelInitScript::RecoverUnstartedLevel() {
  // A level that starts clears the latch within its first frames; one whose file could not be
  // built never does, and would leave time stopped and every icon refusing clicks.
  for (int i = 0; i < kFramesToStart && clickHandled; ++i) co_await engine::NextFrame{};
  // A cleared latch means the level has started, so the time scale is left alone.
  if (!clickHandled) co_return;
  engine::Log::Warning("the level " + engine::LevelSelect::CurrentLevel() +
                       " could not be started; the level-select screen stays open");
  clickHandled = false;
  engine::Time::SetTimeScale(1);
}

// Accepts clicks again after a wait of one second.
engine::Routine LoadLevelInitScript::ClickCooldown() {
  co_await engine::WaitForSeconds{1};
  clickHandled = false;
}

void LoadLevelInitScript::FadeMenuCameraColor(bool in) {
  MenuCameraColorScript* tint = MenuCameraColorScript::Get();
  if (!tint) return;
  if (in)
    tint->FadeIn();
  else
    tint->FadeOut();
}

}  // namespace game
