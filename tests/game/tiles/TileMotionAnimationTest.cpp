// The soft body of tiles (TileTwistTest): the values it gives the outline's modifiers while a
// group moves, turns, grips and shows its symbol's state, and that they come back to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Deform.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/core/PrefsConfig.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileTwistTest.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Color;
using engine::Vector3;
using game::EHighlightState;
using game::TileTwistTest;

// A single tile, a pair, a character gripping a box, and two circles that pair up next to a
// square that meets a circle (an error).
const char* kLevel = R"({"flags": {"is3D": true},
  "camera": {"orthographicSize": 4, "position": [2.5, 0, -1]},
  "boards": [{"name": "Top", "places": ["......", "......", "......"]},
             {"name": "Keep", "position": [50, 50, 50], "places": ["."]}],
  "groups": [
    {"name": "Single", "tiles": [{"cell": [0, 2]}]},
    {"name": "Pair", "tiles": [{"cell": [2, 2]}, {"cell": [3, 2]}]},
    {"name": "Hero", "tiles": [{"cell": [0, 0], "featureType": "CHARACTER",
      "feature": {"hands": ["RIGHT"]}}]},
    {"name": "Box", "tiles": [{"cell": [1, 0]}]},
    {"name": "C1", "tiles": [{"cell": [3, 0], "featureType": "SYMBOLS",
      "feature": {"symbolType": "CIRCLE"}}]},
    {"name": "C2", "tiles": [{"cell": [4, 0], "featureType": "SYMBOLS",
      "feature": {"symbolType": "CIRCLE"}}]},
    {"name": "Sq", "tiles": [{"cell": [5, 0], "featureType": "SYMBOLS",
      "feature": {"symbolType": "SQUARE"}}]},
    {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
      "tileMovingType": "STATIONARY", "featureType": "SYMBOLS",
      "feature": {"symbolType": "CIRCLE"}}]}]})";

class TileMotionAnimationTest : public InputScenarioTest {
 protected:
  // The undo chain writes every action down as it is played: the animations must run their
  // course all the same.
  void SetUp() override {
    InputScenarioTest::SetUp();
    // A fast device in high quality: every tile keeps its soft body.
    engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
    prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MIN, 60);
    prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MAX, 60);
    prefs.SetInt(game::PrefsConfig::BATTERY_SAVE_STATE, 0);
    LoadText(kLevel);
  }
  TileTwistTest* Body(const std::string& group, int index = 0) {
    return Tile(group, index)->tileTwistTest.get();
  }
  static Color Rim(const TileTwistTest* body) {
    engine::MeshRenderer* r = body->GetComponent<engine::MeshRenderer>();
    return r->drawnMaterial(0)->GetColor("_MainColor");
  }
  static void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.01f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.01f) << what;
  }

  // Presses the group's first tile and drags it along `offset`, one frame per call of `each`
  // from the press on, until the release and `seconds` after it.
  template <class F>
  void DragAndWatch(const std::string& group, Vector3 offset, float seconds, F&& each) {
    const Vector3 from = Tile(group)->transform().position();
    PressOn(from);
    each();
    for (int i = 1; i <= 10; ++i) {
      PointerTo(from + offset * (static_cast<float>(i) / 10));
      each();
    }
    Release();
    each();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      play->Step();
      each();
    }
  }
};

TEST_F(TileMotionAnimationTest, AStraightMoveStretchesTheBodyOutAndBackToRest) {
  TileTwistTest* body = Body("Single");
  ASSERT_TRUE(body && body->stretch);
  float highest = 0, lowest = 0, amplificationOnTheWayOut = -1;
  DragAndWatch("Single", {1.4f, 0, 0}, 0.8f, [&] {
    const float a = body->stretch->amount;
    if (a > highest && a < 0.07f) amplificationOnTheWayOut = body->stretch->amplification;
    highest = std::max(highest, a);
    lowest = std::min(lowest, a);
  });
  EXPECT_NEAR(highest, 0.08f, 1e-3f);
  EXPECT_EQ(amplificationOnTheWayOut, 0.0f) << "the amplification changes once the stretch is out";
  EXPECT_NEAR(lowest, -0.01f, 1e-3f);
  EXPECT_EQ(body->stretch->amount, 0.0f);
  EXPECT_EQ(body->stretch->amplification, 0.2f);
  ExpectAt(Tile("Single")->transform().position(), {1, 0, -2}, "the tile moved");
  // A single tile turns its body's front against the move; its up stays out of the board.
  ExpectAt(body->transform().forward(), {-1, 0, 0}, "forward");
  ExpectAt(body->transform().up(), {0, 1, 0}, "up");
  EXPECT_EQ(body->bend->angle, 0.0f) << "a straight move does not bend";
}

TEST_F(TileMotionAnimationTest, AGroupOfTwoStretchesItsFirstTileWithoutTurningIt) {
  TileTwistTest* body = Body("Pair");
  ASSERT_EQ(Group("Pair")->tileTwistTest.get(), body) << "the group plays its first animator";
  const engine::Quaternion before = body->transform().rotation();
  float highest = 0;
  DragAndWatch("Pair", {0, 0, 1.4f}, 0.8f,
               [&] { highest = std::max(highest, body->stretch->amount); });
  EXPECT_NEAR(highest, 0.08f, 1e-3f);
  EXPECT_NEAR(engine::Quaternion::Angle(body->transform().rotation(), before), 0, 0.01f);
  EXPECT_EQ(Body("Pair", 1)->stretch->amount, 0.0f);
  // A group's tiles ripple with a long wave, out of step with a single tile's.
  EXPECT_EQ(body->ripple->wave, 5.83f);
  EXPECT_EQ(body->originalPhase, 0.39f);
  EXPECT_EQ(Body("Single")->ripple->wave, 1.0f);
  EXPECT_EQ(Body("Single")->originalPhase, 0.0f);
}

// The pair on input_swing's bottom row, blocked over its right tile, swings up about its left.
TEST_F(TileMotionAnimationTest, ATurnBendsTheBodyAndStraightensItAgain) {
  Load("swing");
  TileTwistTest* body = Tile("Pair")->tileTwistTest.get();
  ASSERT_TRUE(body && body->bend);
  float most = 0;
  DragAndWatch("Pair", {0, 1.4f, 0}, 0.6f, [&] {
    if (std::fabs(body->bend->angle) > std::fabs(most)) most = body->bend->angle;
  });
  // The body faces the board's up and the drag goes up: it bends the other way, to +50.
  EXPECT_NEAR(most, 50, 0.5f);
  EXPECT_EQ(body->bend->angle, 0.0f);
  EXPECT_EQ(body->stretch->amount, 0.0f) << "a turn does not stretch";
  ExpectAt(Tile("Pair", 0)->transform().position(), {0, -1, 0}, "the pair turned");
}

TEST_F(TileMotionAnimationTest, ASwellThatFindsNothingFallsBackToTheNormalRim) {
  TileTwistTest* body = Body("Hero");
  game::HandScript* hand = Tile("Hero")->hands[0].get();
  body->MakeSphere(true, hand, true);
  play->StepSeconds(0.2f);
  EXPECT_NEAR(body->melt->amount, TileTwistTest::kSwollenMelt, 0.5f);
  ExpectColor(Rim(body), body->chwytakRimEngagedColor, "swollen");
  play->StepSeconds(0.25f);
  EXPECT_NEAR(body->melt->amount, 0, 1e-4f);
  EXPECT_FALSE(body->isChwytakEngaged);
  ExpectColor(Rim(body), body->chwytakRimNormalColor, "fallen back");
  // It faced away from the hand, its up out of the board.
  ExpectAt(body->transform().forward(), -hand->ReachDirection(), "forward");
}

TEST_F(TileMotionAnimationTest, AGrippingCharacterMeltsWhileItMovesAndSwellsAgain) {
  TileTwistTest* body = Body("Hero");
  play->ClickTile(Tile("Hero"));
  play->StepSeconds(0.4f);
  ASSERT_TRUE(body->isChwytakEngaged);
  ASSERT_NEAR(body->melt->amount, TileTwistTest::kSwollenMelt, 1e-3f);
  float lowest = 100;
  DragAndWatch("Hero", {0, 0, -1.4f}, 0.6f, [&] { lowest = std::min(lowest, body->melt->amount); });
  EXPECT_NEAR(lowest, TileTwistTest::kMovingMelt, 0.5f);
  EXPECT_NEAR(body->melt->amount, TileTwistTest::kSwollenMelt, 1e-3f);
  EXPECT_EQ(body->stretch->amount, 0.0f) << "an engaged body does not stretch";
  ExpectAt(Tile("Box")->transform().position(), {1, 0, -1}, "the box came along");
}

TEST_F(TileMotionAnimationTest, TheSymbolsStateRipplesOrShakesTheBody) {
  // C1 and C2 pair up; Sq meets C2 with another shape: both show an error.
  TileTwistTest* good = Body("C1");
  TileTwistTest* error = Body("Sq");
  EXPECT_TRUE(good->ripple->animate);
  EXPECT_EQ(good->ripple->flex, 0.3f);
  EXPECT_FALSE(error->ripple->animate);
  EXPECT_EQ(error->ripple->flex, 0.7f);
  EXPECT_TRUE(engine::tween::IsTweening(&error->transform())) << "the error shakes";
  play->StepSeconds(0.9f);
  EXPECT_TRUE(engine::tween::IsTweening(&error->transform())) << "and goes on shaking";
  const float phase = good->ripple->phase;
  EXPECT_GT(phase, 0.4f) << "the good ripple runs";

  // Good after an error: the shake stops and leaves the scale as it was.
  error->AnimateConnectionState(EHighlightState::GOOD);
  EXPECT_FALSE(engine::tween::IsTweening(&error->transform()));
  ExpectAt(error->transform().localScale(), {1, 1, 1}, "scale");
  EXPECT_EQ(error->ripple->flex, 0.3f);
  EXPECT_TRUE(error->ripple->animate);
  // Off again: the ripple rests at its first phase.
  good->AnimateConnectionState(EHighlightState::OFF);
  EXPECT_FALSE(good->ripple->animate);
  EXPECT_EQ(good->ripple->phase, good->originalPhase);
  EXPECT_EQ(good->ripple->flex, 0.7f);
}

}  // namespace
}  // namespace tilefold_test
