// The level's presentation: colour themes, the progress shading, the music balance and what
// the device's quality hides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Deform.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "game/core/AudioConfig.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/QualityManager.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/BGGradientScript.h"
#include "game/presentation/BGSpriteOne.h"
#include "game/presentation/CameraRatioScript.h"
#include "game/presentation/ColorUtil.h"
#include "game/presentation/MPTCombinedMovableArea.h"
#include "game/presentation/MPTCombinedShadow.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace game {
namespace {

using T = BGGradientScript::EColorType;

// The tolerance of 1e-3 is finer than one step of an 8-bit channel (1/255, about 0.0039), so a
// colour that is off by a single hex unit still fails.
void ExpectColor(engine::Color a, engine::Color b, const std::string& what) {
  EXPECT_NEAR(a.r, b.r, 1e-3f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-3f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-3f) << what;
  EXPECT_NEAR(a.a, b.a, 1e-3f) << what;
}

TEST(ColorUtilTest, HexStringsBecomeColours) {
  struct Case {
    const char* hex;
    bool ok;
    // Compared only when `ok` is true; the rejected strings leave it empty.
    engine::Color c;
  } cases[] = {
      {"F69FD905", true, {246 / 255.f, 159 / 255.f, 217 / 255.f, 5 / 255.f}},
      {"#2D88D4", true, {45 / 255.f, 136 / 255.f, 212 / 255.f, 1}},
      {"0xff0000", true, {1, 0, 0, 1}},
      {"#00FF00FF", true, {0, 1, 0, 1}},
      {"F69FD9050", true, {246 / 255.f, 159 / 255.f, 217 / 255.f, 1}},  // not 8: opaque
      {"F69F", false, {}},
      {"zz9FD9", false, {}},
  };
  for (const Case& c : cases) {
    std::optional<engine::Color> parsed = ColorUtil::ParseHex(c.hex);
    // Fatal on purpose: going on with an empty result would dereference it in the next line.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.hex;
    if (c.ok) ExpectColor(*parsed, c.c, c.hex);
  }
  // Where ParseHex reports failure through an empty optional, HexToColor gives opaque black, so
  // its callers cannot tell a bad string from a real black.
  ExpectColor(ColorUtil::HexToColor("nonsense"), {0, 0, 0, 1}, "unreadable: black");
  // A colour survives the trip to hue, saturation and brightness and back.
  const engine::Color pink = ColorUtil::HexToColor("F69FD9");
  ExpectColor(ColorUtil::ToRGB(ColorUtil::ToHSB(pink)), pink, "round trip");
}

TEST(BGGradientTest, EveryHueBelongsToOneThemeBandExceptTheBounds) {
  struct Case {
    float hue;
    bool inBand;
    T type;
    // Both ends of the hue circle are RED, so the type alone cannot tell them apart: the upper
    // band has lock 0 and the lower one lock 4.
    int lock;
  } cases[] = {
      {0.9f, true, T::RED, 0},    {0.78f, false, T::RED, 0}, {0.6f, true, T::BLUE, 1},
      {0.49f, false, T::RED, 0},  {0.3f, true, T::GREEN, 2}, {0.25f, false, T::RED, 0},
      {0.1f, true, T::YELLOW, 3}, {0.08f, false, T::RED, 0}, {0.05f, true, T::RED, 4},
      {0.0f, false, T::RED, 0},   {0.999f, true, T::RED, 0},
  };
  for (const Case& c : cases) {
    auto band = BGGradientScript::BandOf(c.hue);
    ASSERT_EQ(band.has_value(), c.inBand) << c.hue;
    // On a bound, such as 0.49 between green and blue, there is no band; the type and lock in
    // those rows are fillers that are not compared.
    if (!band) continue;
    EXPECT_EQ(band->type, c.type) << c.hue;
    EXPECT_EQ(band->lock, c.lock) << c.hue;
  }
}

// A level on a device that measured a high frame rate: fog and shadows are shown.
class PresentationScenario : public ::testing::Test {
 protected:
  session::PlayHarness play;
  // Puts the measured frame rates into the prefs before the level loads, so that the level comes
  // up under them. It returns void because gtest's fatal assertions compile only in functions that
  // do.
  void Load(int minFps = 60, int maxFps = 60) {
    engine::Prefs::builtin().SetInt(PrefsConfig::ANDROID_FPS_MIN, minFps);
    engine::Prefs::builtin().SetInt(PrefsConfig::ANDROID_FPS_MAX, maxFps);
    ASSERT_TRUE(play.LoadLevelFile(tests::DataPath("/levels/sym_pair.json")).ok());
    play.StepSeconds(4);
    // Looked up again on each Load, since a test may load more than once and must not keep
    // pointers into the former level.
    gradient = BGGradientScript::Get();
    fog = BGFogAnimationScript::Get();
    inner = BGSpriteOne::Get();
    ASSERT_TRUE(gradient && fog && inner);
  }
  // Steps until the theme is `type`; false if it never comes.
  bool StepUntilTheme(T type, int frames = 2000) {
    // The theme is looked at before each step, so a theme that already holds returns true without
    // moving time on.
    for (int i = 0; i < frames; ++i) {
      if (gradient->GetCurrentColorType() == type) return true;
      play.Step();
    }
    return false;
  }
  // These three are null until Load has run, and the fixture does not own them.
  BGGradientScript* gradient = nullptr;
  BGFogAnimationScript* fog = nullptr;
  BGSpriteOne* inner = nullptr;
};

TEST_F(PresentationScenario, TheHueCrossingABandBoundarySwitchesTheThemeOnce) {
  Load();
  // Setting the hue by hand saves waiting for it to drift round. 0.485 is still green, whose band
  // ends at 0.49, so the crossing is only 0.005 away.
  gradient->hSBColor.h = 0.485f;  // green, just below blue
  play.Step();
  ASSERT_EQ(gradient->GetCurrentColorType(), T::GREEN);
  ASSERT_TRUE(StepUntilTheme(T::BLUE));
  // The lock goes with the theme: taking blue sets its own and frees green's, so that green can be
  // applied again when the hue comes back.
  EXPECT_TRUE(gradient->blueChangeLock);
  EXPECT_FALSE(gradient->greenChangeLock);
  // The inner circle took blue's colours; a second switch would take them again.
  ExpectColor(inner->colorGood, inner->colorGoodBlue, "blue's good colour");
  // A marker no switch would leave behind: if blue were applied again in the next 120 frames, it
  // would overwrite this transparent black.
  inner->colorGood = engine::Color(0, 0, 0, 0);
  play.Step(120);
  ExpectColor(inner->colorGood, engine::Color(0, 0, 0, 0), "switched again inside the band");
  // The fog fades to blue's haze.
  play.StepSeconds(gradient->bgChangePartsAnimationTime + 0.1f);
  // The wait above is the fade's own duration plus 0.1 s, so the material is read once the fade is
  // over.
  ExpectColor(fog->meshRenderer->material(0)->GetColor(fog->fogColor), fog->colorBlue, "fog");
}

TEST_F(PresentationScenario, AfterTheWrapTheLowRedBandAppliesRedAgain) {
  Load();
  gradient->hSBColor.h = 0.9f;
  play.Step(2);
  ASSERT_EQ(gradient->GetCurrentColorType(), T::RED);
  ASSERT_TRUE(gradient->redChangeLock);
  // Still inside the upper red band but near its end, so that the wrap to the low hues comes
  // within the 200 frames allowed below.
  gradient->hSBColor.h = 0.9799f;
  // Stops in the frame that sets the second lock, while the hue has only just entered the low
  // band.
  for (int i = 0; i < 200 && !gradient->redChangeLock2; ++i) play.Step();
  EXPECT_TRUE(gradient->redChangeLock2) << "the band (0, 0.08) has its own lock";
  EXPECT_FALSE(gradient->redChangeLock);
  // The type is RED on both sides of the wrap, so it proves nothing about the second switch; the
  // two locks above do that.
  EXPECT_EQ(gradient->GetCurrentColorType(), T::RED);
  EXPECT_LT(gradient->hSBColor.h, 0.08f);
}

TEST_F(PresentationScenario, ProgressShowsConflictNeutralAndGoodAndMovesTheMusic) {
  Load();
  // The dark music starts at full volume and the light music silent, which is the balance that
  // belongs to progress 0.
  engine::AudioManager::StartPlaylist(AudioConfig::DARK_PLAYLIST, 1);
  engine::AudioManager::StartPlaylist(AudioConfig::LIGHT_PLAYLIST, 0);
  struct Case {
    float progress;
    // A copy, taken when the table is built, of the colours of the theme in force after Load.
    engine::Color expected;
    float dark, light;
  } cases[] = {
      {0, inner->colorConflict, 1, 0},
      {0.5f, inner->colorNeutral, 0.5f, 0.5f},
      {1, inner->colorGood, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("progress " + std::to_string(c.progress));
    // Two separate calls: the first colours the inner circle, the second drives the fog's ripple
    // and the music. The 1.2 s that follow let both reach their targets before anything is read.
    inner->SetColorBetween01(c.progress, false);
    fog->SetProgressBetween01(c.progress);
    play.StepSeconds(1.2f);
    ExpectColor(inner->spriteRenderer->color, c.expected, "inner circle");
    EXPECT_NEAR(engine::AudioManager::PlaylistVolume(AudioConfig::DARK_PLAYLIST), c.dark, 1e-3f);
    EXPECT_NEAR(engine::AudioManager::PlaylistVolume(AudioConfig::LIGHT_PLAYLIST), c.light, 1e-3f);
    // The ripple grows in step with progress: 1 at the start, 2 at one half and 3 at the end.
    EXPECT_NEAR(fog->ripple->wave, 1 + 2 * c.progress, 1e-3f);
  }
  // A value that is no number changes nothing.
  const engine::Color before = inner->spriteRenderer->color;
  // NaN compares false with any number, so a range check made of `< 0` and `> 1` would let it
  // through to the colour and the volumes.
  inner->SetColorBetween01(std::numeric_limits<float>::quiet_NaN(), false);
  fog->SetProgressBetween01(std::numeric_limits<float>::quiet_NaN());
  play.StepSeconds(1.2f);
  ExpectColor(inner->spriteRenderer->color, before, "NaN");
  // The volume left by the last row of the table, where progress was 1.
  EXPECT_NEAR(engine::AudioManager::PlaylistVolume(AudioConfig::LIGHT_PLAYLIST), 1, 1e-3f);
}

TEST_F(PresentationScenario, TheShadowsFogLowerAsTheLevelComesOut) {
  Load();
  auto shadows = engine::GameObject::FindObjectsOfType<MPTCombinedShadow>();
  ASSERT_FALSE(shadows.empty());
  // The shadows are all set going before the wait, so one stretch of 3.1 s serves them together.
  for (MPTCombinedShadow* s : shadows) s->SetProgressBetween01(0.5f);
  play.StepSeconds(3.1f);
  for (MPTCombinedShadow* s : shadows) {
    EXPECT_FALSE(s->hidden());
    EXPECT_NEAR(s->shadowMaterial->GetFloat(s->fogHeightStart), -4.5f, 1e-3f);
    // The growth is read from the parent's scale, not from the shadow's own transform.
    EXPECT_NEAR(s->transform().parent()->localScale().z, MPTCombinedShadow::kGrownDepth, 1e-3f)
        << "grown after the intro";
  }
}

TEST_F(PresentationScenario, AWeakDeviceNeverShowsTheFogNorTheShadows) {
  // A minimum of 18 is what makes the device weak here; the maximum is the same 60 as in the
  // default Load.
  Load(18, 60);
  EXPECT_TRUE(fog->hidden());
  // A hidden fog has no ripple at all, so code that reaches for it must expect null.
  EXPECT_EQ(fog->ripple.get(), nullptr);
  // On a stronger device progress 1 would bring this playlist down to 0, as the progress test
  // shows, so a volume still at 1 means nothing moved it.
  engine::AudioManager::StartPlaylist(AudioConfig::DARK_PLAYLIST, 1);
  fog->SetProgressBetween01(1);
  play.StepSeconds(1.2f);
  EXPECT_NEAR(engine::AudioManager::PlaylistVolume(AudioConfig::DARK_PLAYLIST), 1, 1e-3f)
      << "a hidden fog moves no music";
  for (MPTCombinedShadow* s : engine::GameObject::FindObjectsOfType<MPTCombinedShadow>())
    EXPECT_TRUE(s->hidden());
}

// A low-end device that measured well enough for high quality shows its shadows until the
// player saves battery; the fog is a matter of the device alone.
TEST_F(PresentationScenario, TheBatterySaverHidesTheShadowsOfALowEndDevice) {
  // These rates fall between two rules: the device is low-end, so the fog is hidden, yet it counts
  // as high quality, so the shadows are shown.
  Load(24, 30);
  QualityManager* quality = QualityManager::Get();
  ASSERT_TRUE(quality && quality->isHighQuality);
  auto shadows = engine::GameObject::FindObjectsOfType<MPTCombinedShadow>();
  ASSERT_FALSE(shadows.empty());
  EXPECT_FALSE(shadows[0]->hidden());
  quality->BatterySaveOn();
  EXPECT_TRUE(shadows[0]->hidden());
  quality->BatterySaveOff();
  EXPECT_FALSE(shadows[0]->hidden());
  // Coming back also means standing at the remembered place, not merely being marked as shown.
  EXPECT_NEAR(shadows[0]->transform().position().x, shadows[0]->originalPosition.x, 1e-4f);
  // Read after the saver is off again: ending the saver does not bring the fog back.
  EXPECT_TRUE(fog->hidden()) << "LOW_END";
}

TEST_F(PresentationScenario, OnMidAndHighEndDevicesTheSaverLeavesFogAndShadows) {
  // One pair of measured rates for each device class, both above the low-end 24 and 30 used
  // before.
  for (auto [min, max] : {std::pair{33, 40}, std::pair{55, 60}}) {
    Load(min, max);
    // Fetched after Load, as the quality manager must be the one that belongs to the level just
    // loaded.
    QualityManager* quality = QualityManager::Get();
    quality->BatterySaveOn();
    EXPECT_FALSE(fog->hidden());
    for (MPTCombinedShadow* s : engine::GameObject::FindObjectsOfType<MPTCombinedShadow>())
      EXPECT_FALSE(s->hidden());
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using engine::Vector3;

// The move area flies in along its board's forward for 2 s and wobbles with a ripple that
// settles and goes; after two level loads 10 s apart (the in-animation override) on a level
// that allows it, it still flies in, without the ripple.
TEST(MoveAreaTest, TheAreaFliesInAndWobblesUntilItSettlesAndUnderTheOverrideOnlyFlies) {
  for (const bool overridden : {false, true}) {
    SCOPED_TRACE(overridden ? "override" : "no override");
    session::PlayHarness play;
    // This flag lives in the file prefs, not in the builtin ones that hold the frame rates. It is
    // written as 0 too, so that an earlier value cannot leak into the first round.
    engine::Prefs::file().SetInt(PrefsConfig::OVERRIDE_LEVEL_IN_ANIMATION, overridden ? 1 : 0);
    ASSERT_TRUE(
        play.LoadLevelText(R"({ "name": "area", "flags": { "overrideLevelInAnimation": true },
      "boards": [{ "name": "Top", "places": ["...", "..."] }],
      "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0] }] }] })")
            .ok());
    auto* area = engine::GameObject::FindObjectOfType<MPTCombinedMovableArea>();
    ASSERT_TRUE(area);
    const engine::Transform* board = area->transform().parent();
    // The rest position is remembered while the area itself is displaced, so it serves as the goal
    // of the flight.
    const Vector3 home = area->originalLocalPosition;
    EXPECT_NEAR(Vector3::Distance(area->transform().localPosition(), home), 10, 1e-4f)
        << "it starts ten units off";
    // The offset is 10 units long, so a projection above 9.9 leaves almost no room for a sideways
    // part.
    EXPECT_GT(Vector3::Dot(area->transform().position() - area->originalPosition, board->forward()),
              9.9f)
        << "behind its board, as it is not from above";
    EXPECT_EQ(area->ripple.get() != nullptr, !overridden);

    play.Step();
    // Under the override there is no ripple to read, and the 0 is not used afterwards.
    float lastFlex = area->ripple ? area->ripple->flex : 0;
    if (!overridden) {
      EXPECT_GT(lastFlex, 5) << "the wobble starts strong";
    }
    play.StepSeconds(1);
    const float left = Vector3::Distance(area->transform().localPosition(), home);
    // The lower limit catches an area that has jumped home instead of flying.
    EXPECT_GT(left, 0.001f);
    // At half the time OutCirc has covered sqrt(1 - 0.5 * 0.5), about 0.866 of the way, which
    // leaves about 1.34 of the 10 units.
    EXPECT_LT(left, 2) << "OutCirc: most of the way after half the time";
    if (!overridden) {
      ASSERT_TRUE(area->ripple);
      EXPECT_LT(area->ripple->flex, lastFlex);
      EXPECT_TRUE(area->ripple->animate);
    }
    // With the first frame and the second before it this makes a little over 2.1 s, just past the
    // 2 s of the flight.
    play.StepSeconds(1.1f);
    EXPECT_LT(Vector3::Distance(area->transform().localPosition(), home), 1e-4f);
    EXPECT_FALSE(area->ripple) << "settled: the deformers are gone";
    // The components are looked up as well as the reference, because clearing the reference alone
    // would leave them on the object. The host must go along with the ripple.
    EXPECT_FALSE(area->GetComponent<engine::RippleModifier>());
    EXPECT_FALSE(area->GetComponent<engine::ModifierHost>());
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A level that gives its camera size keeps it on screens as wide as 16:9 or wider; a narrower
// screen widens the view by 16:9 over its aspect; the tall-phone mode widens it further and
// stays when switched off again.
TEST(CameraRatioTest, NarrowScreensWidenTheAuthoredViewAndTheTallModeStays) {
  const std::string level = R"({ "name": "camera", "camera": { "orthographicSize": 3 },
    "boards": [{ "name": "Top", "places": ["..."] }],
    "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0] }] }] })";
  struct Case {
    int width, height;
    float size;
  };
  // For 1024x768 the aspect is 1.333, so the size becomes 3 * 1.778 / 1.333 = 4. The same sum for
  // 2560x1080 would give 2.25, so the 3 expected there shows that a wide screen does not shrink
  // the view.
  for (const Case c :
       {Case{1280, 720, 3}, Case{2560, 1080, 3}, Case{1024, 768, 3 * 1.7777778f / (1024.0f / 768)},
        Case{720, 1280, 3 * 1.7777778f / (720.0f / 1280)}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    session::PlayHarness play(1, c.width, c.height);
    ASSERT_TRUE(play.LoadLevelText(level).ok());
    play.Step(2);
    EXPECT_NEAR(engine::Camera::main()->orthographicSize, c.size, 1e-3f);
  }
  session::PlayHarness phone(1, 390, 844);
  ASSERT_TRUE(phone.LoadLevelText(level).ok());
  phone.Step(2);
  auto* ratio = engine::Camera::main()->GetComponent<CameraRatioScript>();
  ASSERT_TRUE(ratio);
  // The aspect is about 0.462, so the tall mode gives about 14.07, where the ordinary rule would
  // give about 11.54. The two are far enough apart to tell which one is in force.
  const float tall = 2.1666667f / (390.0f / 844) * 3;
  ratio->ToggleIPhoneX();
  // Read without a step in between: the toggle sets the size at once.
  EXPECT_NEAR(engine::Camera::main()->orthographicSize, tall, 1e-3f);
  ratio->ToggleIPhoneX();
  // Two frames pass first, so that a per-frame update that restored the ordinary size would be
  // noticed.
  phone.Step(2);
  EXPECT_NEAR(engine::Camera::main()->orthographicSize, tall, 1e-3f) << "switched off, it stays";
}

}  // namespace
}  // namespace game
