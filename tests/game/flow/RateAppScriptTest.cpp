// The rate prompt: prompts 1 and 2 ask once each in the game's life, independently of each
// other and of the progress; any other number asks at every start.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/RateAppScript.h"

namespace game {
namespace {

class CountingPlatform : public engine::StdPlatform {
 public:
  using StdPlatform::StdPlatform;
  void RequestReview() override { ++reviews; }
  int reviews = 0;
};

TEST(RateAppScriptTest, EachNumberedPromptAsksOnceAndOthersAskEveryTime) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rate_app_test";
  std::filesystem::remove_all(dir);
  auto platform = std::make_shared<CountingPlatform>(dir);
  std::unique_ptr<engine::World> world = engine::World::Create();
  world->SetPlatform(platform);
  engine::WorldScope scope(*world);
  engine::Scene* scene = engine::SceneManager::CreateScene("level");
  auto start = [&](int showNumber) {
    auto* rate = scene->CreateObject("RateApp")->AddComponent<RateAppScript>();
    rate->showNumber = showNumber;
    rate->TryShowRateDialogPick();
  };
  struct Case {
    int showNumber;
    int reviews;  // in all, after this start
  } cases[] = {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 2}, {0, 3}, {0, 4}, {7, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showNumber);
    start(c.showNumber);
    EXPECT_EQ(platform->reviews, c.reviews);
  }
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::RATE_APP_SHOW_1, 0), 1);
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::RATE_APP_SHOW_2, 0), 1);
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::RATE_APP_SHOW_3, 0), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
