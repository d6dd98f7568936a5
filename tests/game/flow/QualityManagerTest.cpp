#include <gtest/gtest.h>

#include <string>

#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/NewHUDFPS.h"
#include "game/flow/QualityManager.h"
#include "session/PlayHarness.h"

namespace game {
namespace {

using L = QualityManager::EDeviceLevel;

// The rules in order; the first that matches classifies the device.
TEST(QualityManagerTest, MeasuredRatesClassifyTheDevice) {
  struct Case {
    int min, max;
    bool matches;
    L level;
    bool highQuality;
  } cases[] = {
      {0, 0, true, L::LOW_END, false},     // nothing measured: the first rule
      {18, 60, true, L::LOW_END, false},   // a low minimum wins over a high maximum
      {20, 20, true, L::LOW_END, false},   //
      {24, 30, true, L::LOW_END, true},    // max >= 25, min <= 25
      {25, 25, true, L::LOW_END, true},    //
      {28, 34, true, L::MID_END, false},   // max <= 35, 26 <= min <= 30
      {30, 35, true, L::MID_END, false},   //
      {28, 40, false, L::LOW_END, false},  // max above 35 for one rule, min below 31 for the next
      {31, 35, true, L::MID_END, true},    // 35 is both "max <= 35" (min too high) and ">= 35"
      {33, 60, true, L::MID_END, true},    //
      {31, 34, false, L::LOW_END, false},  // max below 35 with min above 30
      {40, 50, true, L::HIGH_END, false},  //
      {40, 55, false, L::LOW_END, false},  // max above 50 but min not
      {55, 60, true, L::HIGH_END, true},   //
      {51, 51, true, L::HIGH_END, true},   //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("min " + std::to_string(c.min) + ", max " + std::to_string(c.max));
    auto d = QualityManager::Classify(c.min, c.max);
    ASSERT_EQ(d.has_value(), c.matches);
    if (!d) continue;
    EXPECT_EQ(d->deviceLevel, c.level);
    EXPECT_EQ(d->isHighQuality, c.highQuality);
  }
}

class QualityStartTest : public ::testing::Test {
 protected:
  session::PlayHarness play;
  engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();

  // A quality manager waking with these stored values (absent: -1).
  QualityManager* Wake(int min, int max, int saved) {
    prefs.SetInt(PrefsConfig::ANDROID_FPS_MIN, min);
    prefs.SetInt(PrefsConfig::ANDROID_FPS_MAX, max);
    if (saved >= 0) prefs.SetInt(PrefsConfig::BATTERY_SAVE_STATE, saved);
    engine::QualitySettings::SetAntiAliasing(0);
    return engine::GameObject::Create("Quality")->AddComponent<QualityManager>();
  }
  int Saved() { return prefs.GetInt(PrefsConfig::BATTERY_SAVE_STATE, -999); }
};

// The battery saver's three cases: absent (the device decides and it is stored), off (high
// quality whatever the device), on (low quality); and the multisampling each gives.
TEST_F(QualityStartTest, TheSavedBatterySaverStateDecidesTheQuality) {
  struct Case {
    const char* what;
    int min, max, saved;
    bool highQuality;
    int storedAfter, samples;
  } cases[] = {
      {"first launch, weak device", 18, 60, -1, false, 1, 2},
      {"first launch, low end in high quality", 24, 30, -1, true, 0, 2},
      {"first launch, mid end in high quality", 33, 40, -1, true, 0, 4},
      {"first launch, high end", 55, 60, -1, true, 0, 8},
      {"saver off forces high quality on a weak device", 18, 60, 0, true, 0, 2},
      {"saver off on a mid device", 28, 34, 0, true, 0, 4},
      {"saver on on a high end device", 55, 60, 1, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.DeleteKey(PrefsConfig::BATTERY_SAVE_STATE);
    QualityManager* q = Wake(c.min, c.max, c.saved);
    EXPECT_EQ(q->isHighQuality, c.highQuality);
    EXPECT_EQ(Saved(), c.storedAfter);
    EXPECT_EQ(engine::QualitySettings::antiAliasing(), c.samples);
    engine::DestroyImmediate(&q->gameObject());
  }
}

TEST_F(QualityStartTest, TheSaverDropsTheMultisamplingAndGivesItBack) {
  QualityManager* q = Wake(55, 60, -1);
  ASSERT_EQ(q->deviceLevel, L::HIGH_END);
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
  q->BatterySaveOn();
  EXPECT_FALSE(q->isHighQuality);
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 2);
  q->BatterySaveOff();
  EXPECT_TRUE(q->isHighQuality);
  EXPECT_EQ(engine::QualitySettings::antiAliasing(), 8);
}

TEST_F(QualityStartTest, WithoutAMatchingRuleTheSceneValuesStay) {
  QualityManager* q = Wake(28, 40, -1);
  EXPECT_EQ(q->deviceLevel, L::LOW_END) << "the initial values";
  EXPECT_FALSE(q->isHighQuality);
  q->deviceLevel = L::MID_END;
  q->isHighQuality = true;
  q->DetectDeviceLevel();
  EXPECT_EQ(q->deviceLevel, L::MID_END);
  EXPECT_TRUE(q->isHighQuality);
}

TEST(NewHUDFPSTest, TheCounterShowsTheMeanRateAndTheLevel) {
  EXPECT_EQ(NewHUDFPS::Format(59.987f, 3), "59.99 FPS lvl: 3");
  EXPECT_EQ(NewHUDFPS::Format(30, 0), "30.00 FPS lvl: 0");
}

// The counter reads the display's rate: 25 pictures a second show 25, though the game steps at 60.
TEST(NewHUDFPSTest, TheCounterShowsTheDisplaysRateNotTheGamesStep) {
  session::PlayHarness play;
  engine::GameObject* counter = engine::GameObject::Create("FPS");
  engine::Text* text = counter->AddComponent<engine::Text>();
  counter->AddComponent<NewHUDFPS>();
  for (int picture = 0; picture < 20; ++picture) play.session().Frame(1.0 / 25);
  EXPECT_EQ(text->text.rfind("25.00 FPS", 0), 0u) << text->text;
}

}  // namespace
}  // namespace game
