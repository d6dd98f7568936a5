#include "app/Session.h"

#include <vector>

#include "app/SaveNotice.h"
#include "content/Content.h"
#include "content/LevelLoader.h"
#include "content/SceneChain.h"
#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/flow/BootstrapScript.h"

namespace app {

StartResult StartGame(const std::string& level, int width, int height, float dpi, uint64_t seed) {
  StartResult r;
  engine::Runtime::Reset(seed);
  engine::Screen::SetSize(width, height, dpi);
  engine::Application::SetPlatform(engine::RuntimePlatform::DESKTOP);
  // The desktop's starting quality; the game's own quality settings change it later.
  engine::QualitySettings::SetAntiAliasing(4);
  content::RegisterAll();

  std::string name = level;
  if (name.empty()) {
    std::vector<std::string> order;
    content::LoadResult index = content::ReadLevelIndex(order);
    if (!index.ok() || order.empty()) {
      r.message = index.ok() ? "the level index lists no level" : index.Message();
      return r;
    }
    name = order.front();
  }
  content::LevelData probe;
  content::LoadResult parsed = content::ParseLevelByName(name, probe);
  if (!parsed.ok()) {
    r.message = parsed.Message();
    return r;
  }
  // The boot object marks the level as reached through the boot flow; until that flow runs
  // here, the level opens directly.
  engine::GameObject* boot = engine::GameObject::Create("Bootstrap");
  engine::DontDestroyOnLoad(boot);
  boot->AddComponent<game::BootstrapScript>()->SetEnabled(false);
  engine::Input::SetMultiTouchEnabled(false);
  if (!engine::LevelSelect::LoadLevel(name)) {
    r.message = name + " is not a level of the play order";
    return r;
  }
  // Progress restored from the backup, or lost: the player hears of it.
  ShowSaveNotice(engine::Prefs::file().loadOutcome());
  r.ok = true;
  r.level = name;
  return r;
}

int FrameClock::Advance(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  pending_ += realSeconds;
  int steps = 0;
  while (pending_ >= engine::kFixedStep && steps < 4) {
    engine::Runtime::Step(engine::kFixedStep);
    pending_ -= engine::kFixedStep;
    ++steps;
  }
  // Behind by more than the steps allowed: drop the rest rather than run ever faster.
  if (pending_ >= engine::kFixedStep) pending_ = 0;
  return steps;
}

void SaveAll() {
  if (!engine::Prefs::file().Save()) engine::Log::Warning("the save file could not be written");
  if (!engine::Prefs::builtin().Save()) engine::Log::Warning("the settings could not be written");
}

}  // namespace app
