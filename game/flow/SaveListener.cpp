/*
 * Funnels the application's lifecycle events into one save of both preference stores, the save
 * file first and then the settings.
 */
#include "game/flow/SaveListener.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/flow/PersistOnce.h"

namespace game {

void SaveListener::Awake() {
  PersistOnce(*this);
}

void SaveListener::OnApplicationFocus(bool /*focused*/) {
  Save();
}

void SaveListener::OnApplicationPause(bool /*paused*/) {
  Save();
}

void SaveListener::OnApplicationQuit() {
  Save();
}

bool SaveListener::Save() {
  bool ok = true;
  if (!engine::Prefs::file().Save()) {
    engine::Log::Warning("the save file could not be written");
    ok = false;
  }
  // SaveSettings stands first so that it runs even when the save file failed; the other order
  // would skip it.
  return SaveSettings() && ok;
}

bool SaveListener::SaveSettings() {
  if (engine::Prefs::builtin().Save()) return true;
  engine::Log::Warning("the settings could not be written");
  return false;
}

}  // namespace game
