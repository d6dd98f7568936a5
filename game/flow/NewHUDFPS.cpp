/*
 * Accumulates a rate for each displayed frame and, when the interval runs out, writes the mean to
 * the text and starts over. Start must find the text first; without one the component switches
 * itself off.
 */
#include "game/flow/NewHUDFPS.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/PrefsConfig.h"

namespace game {

void NewHUDFPS::Awake() {
  const engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
  minimumFpsOnStartup = prefs.GetInt(PrefsConfig::ANDROID_FPS_MIN, 0);
  maximumFpsOnStartup = prefs.GetInt(PrefsConfig::ANDROID_FPS_MAX, 0);
}

void NewHUDFPS::Start() {
  guiText = GetComponent<engine::Text>();
  if (!guiText) {
    engine::Log::Info("NewHUDFPS needs a text on its object: the counter is off");
    SetEnabled(false);
    return;
  }
  guiText->text.clear();
  timeleft = updateInterval;
}

void NewHUDFPS::Update() {
  // The display's rate, not the game's fixed step: the counter shows what the player sees.
  const float dt = engine::Time::displayDeltaTime();
  // A frame without duration would divide by zero below, so it is not counted.
  if (dt <= 0) return;
  timeleft -= dt;
  // This averages the rates, not the time: frames of 0.01 s and 0.03 s give 100 and 33.3, shown as
  // 66.67, though two frames in 0.04 s make 50.
  accum += engine::Time::timeScale() / dt;
  ++frames;
  if (timeleft > 0) return;
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  // Build index 4 reads as level 3; without an active scene the text shows -1.
  const int level = active ? active->buildIndex() - 1 : -1;
  if (guiText) {
    guiText->text = Format(accum / static_cast<float>(frames), level);
    guiText->color = engine::Color::white();
  }
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}

std::string NewHUDFPS::Format(float fps, int levelNumber) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f FPS lvl: %d", static_cast<double>(fps), levelNumber);
  return buffer;
}

}  // namespace game
