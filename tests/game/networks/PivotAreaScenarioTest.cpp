// Boards that move: a pivot area turned a quarter about its own up or slid along a rail, driven
// directly and by the connector line that powers its rotator or rail. Every scenario ends with
// the board invariant (InputScenarioTest's tear-down).
#include <cmath>
#include <string>

#include "content/BoardCheck.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/networks/RotationIndicatorScript.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::AudioConfig;

// pivot_turn: Left (a fixed circle) - Wire1 - Wire2 - the rotator "Turner", which turns the
// 3x3 board "Disc" (pivot area "Spinner", about its centre (6, 0, -1)). Partner, a circle one
// cell off Left's partner place, lights the line from [0, 1]. On the disc the fixed square
// Seeker at (7, 0, -1) meets Anchor (on "Dock", at (6, 0, 1)) once the disc has turned.
// pivot_rail: the same line to the rail "Slider", which slides the board "Sled" one cell
// along +z (its direction "UP"); on the sled Rider, a square without a partner.
class PivotAreaTest : public ConnectorScenarioTest {
 protected:
  void Start(const nlohmann::json& level) {
    const content::LoadResult r = play->LoadLevelText(level.dump());
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->session().WaitUntilPlayable());
    WaitForRest();
    audio->played.clear();
  }
  // The next case of a table on a new session; the one before ends with the board invariant.
  void Restart() {
    ExpectBoardConsistent();
    play = std::make_unique<session::PlayHarness>();
    audio = engine::AudioManager::Record();
  }
  void WaitForRest() {
    // A finished level holds the input for good: nothing more to wait for.
    for (int i = 0; i < 600 && content::BoardInMotion() && !play->IsFinished(); ++i) play->Step();
  }
  template <class T>
  static T* Named(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  game::PivotAreaPointScript* Pivot(const std::string& name = "Spinner") {
    return Named<game::PivotAreaPointScript>(name);
  }
  Vector3 At(const std::string& group) { return Tile(group)->transform().position(); }
  int Moving() { return play->Manager()->rotatingPivotAreasCounter; }
  int Cues() { return Played(AudioConfig::VIRRA_MULTI_PLANE_ROTATOR); }
  // Partner onto Left's partner place and back.
  void LightTheLine() { DragToCell("Partner", "Top", 0, 1); }
  void UnlightTheLine() { DragToCell("Partner", "Top", 1, 1); }
};

// Where the disc's turn takes a point: a quarter about the world's up through the centre,
// -90 degrees (+90 reversed).
Vector3 Turned(Vector3 p, float degrees) {
  const Vector3 centre{6, 0, -1};
  return centre + Quaternion::Euler(0, degrees, 0) * (p - centre);
}

TEST_F(PivotAreaTest, DrivenDirectlyATurnTakesAQuarterAboutItsUpInAFewTenthsAndSnapsBack) {
  struct Case {
    bool reversed;
    int factor;
    float degrees;
  };
  for (const Case c : {Case{false, 1, -90}, Case{false, -1, 90}, Case{true, 1, 90}}) {
    SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " factor " << c.factor);
    nlohmann::json level = ConnectorLevel("pivot_turn");
    level["mechanisms"][0]["isReverse"] = c.reversed;
    Start(level);
    game::PivotAreaPointScript* pivot = Pivot();
    const Vector3 seeker = At("Seeker"), rider = At("Rider");

    pivot->Rotate(Vector3::zero(), c.factor);
    EXPECT_TRUE(pivot->isRotating);
    EXPECT_EQ(Moving(), 1);
    // Its tiles take no touch while the board moves, and have their mobility back after.
    EXPECT_TRUE(Tile("Rider")->tileTouchCollider->isUnmovable);
    play->StepSeconds(0.25f);
    EXPECT_TRUE(pivot->isRotating) << "the turn takes 0.3 s";
    play->StepSeconds(0.1f);
    EXPECT_FALSE(pivot->isRotating);
    EXPECT_EQ(Moving(), 0);
    EXPECT_FALSE(Tile("Rider")->tileTouchCollider->isUnmovable);
    ExpectAt(At("Seeker"), Turned(seeker, c.degrees), "Seeker");
    ExpectAt(At("Rider"), Turned(rider, c.degrees), "Rider");
    // The check ran at the end: Seeker meets Anchor where the unreversed turn takes it.
    EXPECT_EQ(SymbolOf("Seeker")->IsOk(), !c.reversed && c.factor == 1);
    EXPECT_EQ(Cues(), 0) << "the board itself makes no sound; its rotator does";
    Restart();
  }
}

TEST_F(PivotAreaTest, ALitLineTurnsTheBoardOnceAndTheUnlitLineTurnsItBack) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(testing::Message() << "reversed " << reversed);
    nlohmann::json level = ConnectorLevel("pivot_turn");
    level["mechanisms"][0]["isReverse"] = reversed;
    RemoveGroup(level, "Anchor");  // the level must not finish
    Start(level);
    auto* rotator = Named<game::MultiPlaneRotatorConnector>("Turner");
    const Vector3 seeker = At("Seeker");
    const float degrees = reversed ? 90 : -90;

    LightTheLine();
    WaitForRest();
    EXPECT_TRUE(rotator->isRotated);
    EXPECT_EQ(Cues(), 1);
    EXPECT_TRUE(PlayedWith(AudioConfig::VIRRA_MULTI_PLANE_ROTATOR, 0.6f, 0.6f));
    ExpectAt(At("Seeker"), Turned(seeker, degrees), "turned");

    // The line stays lit through further checks: the board stays as it is.
    for (int i = 0; i < 3; ++i) play->Manager()->CheckConnections(true);
    EXPECT_EQ(Moving(), 0);
    EXPECT_EQ(Cues(), 1);
    ExpectAt(At("Seeker"), Turned(seeker, degrees), "still turned");

    UnlightTheLine();
    WaitForRest();
    EXPECT_FALSE(rotator->isRotated);
    EXPECT_EQ(Cues(), 2);
    ExpectAt(At("Seeker"), seeker, "turned back");
    Restart();
  }
}

TEST_F(PivotAreaTest, ChecksAskedForDuringAMotionWaitAndTheMotionThatCompletesTheLevelFinishesIt) {
  nlohmann::json level = ConnectorLevel("pivot_turn");
  GroupOf(level, "Partner")["tiles"][0]["cell"] = {0, 1};  // Left and Partner pair from the start
  level["mechanisms"].erase(1);                            // the board is driven by hand
  Start(level);
  game::GameManagerScript* gm = play->Manager();
  Tile("Partner")->BreakConnectionsOnMove(true);  // its partner, Left, is queued again
  ASSERT_FALSE(gm->tileScriptsToCheckConnections.empty());
  const auto lines = gm->connectorCascadeLines;
  const auto queued = gm->tileScriptsToCheckConnections;

  Pivot()->Rotate(Vector3::zero(), 1);
  play->Step(3);
  gm->CheckConnections(true);
  gm->CheckLevelFinished(false);
  EXPECT_EQ(gm->connectorCascadeLines, lines) << "not even the lines are rebuilt";
  EXPECT_EQ(gm->tileScriptsToCheckConnections, queued) << "queued tiles stay queued";
  EXPECT_FALSE(SymbolOf("Seeker")->IsOk());
  EXPECT_FALSE(play->IsFinished());

  WaitForRest();
  EXPECT_TRUE(gm->tileScriptsToCheckConnections.empty());
  EXPECT_TRUE(SymbolOf("Seeker")->IsOk());
  EXPECT_TRUE(play->IsFinished()) << "the turn put the last pair together";
}

// The player's way: the move that lights the line turns the board under the held pointer
// (held until the turn is over), so the check at the turn's end waits for the release, and
// the release's check takes in the tiles that turned.
TEST_F(PivotAreaTest, ATurnUnderAHeldDragThatCompletesTheLevelFinishesItOnTheRelease) {
  Start(ConnectorLevel("pivot_turn"));
  std::string error;
  ASSERT_TRUE(play->session().Apply(session::Move::Drag("Partner", "-x"), &error)) << error;
  EXPECT_TRUE(SymbolOf("Seeker")->IsOk());
  EXPECT_TRUE(SymbolOf("Anchor")->IsOk());
  EXPECT_TRUE(play->IsFinished());
}

TEST_F(PivotAreaTest, TheInstantEndOfAMotionLeavesTheBoardTheTweenWould) {
  nlohmann::json level = ConnectorLevel("pivot_turn");
  level["mechanisms"].erase(1);
  std::string tweened;
  for (const bool instant : {false, true}) {
    SCOPED_TRACE(testing::Message() << "instant " << instant);
    Start(level);
    Pivot()->Rotate(Vector3::zero(), 1);
    if (instant)
      Pivot()->CompleteMotion();
    else
      WaitForRest();
    EXPECT_FALSE(content::BoardInMotion());
    if (instant) {
      EXPECT_EQ(play->session().StateKey(), tweened);
    }
    tweened = play->session().StateKey();
    Restart();
  }
}

// On a rotator level every move of a held drag checks the lines: the board turns under the
// held pointer. A drag goes on, but its next move waits until the board stands still, and a
// press on the moving board is refused.
TEST_F(PivotAreaTest, InputDuringTheMotionWaitsForItAndLeavesTheBoardSound) {
  nlohmann::json level = ConnectorLevel("pivot_turn");
  RemoveGroup(level, "Anchor");
  Start(level);
  game::GameManagerScript* gm = play->Manager();
  const Vector3 home = At("Partner");
  const Vector3 lit = Place("Top", 0, 1)->transform().position();

  PressOn(home);
  for (int i = 1; i <= 60 && Moving() == 0; ++i)
    PointerTo(home + (lit - home) * (1.4f * std::min(1.0f, i / 12.0f)));
  ASSERT_EQ(Moving(), 1) << "the move lit the line while the pointer is held";
  ExpectAt(At("Partner"), lit, "Partner");
  // Back the other way at once: the move waits for the turn.
  PointerTo(home + Vector3(1.4f, 0, 0));
  while (Moving() > 0) {
    ExpectAt(At("Partner"), lit, "Partner waits");
    PointerTo(home + Vector3(1.4f, 0, 0));
  }
  for (int i = 0; i < 30; ++i) PointerTo(home + Vector3(1.4f, 0, 0));
  EXPECT_NE(Tile("Partner")->transform().position().x, lit.x) << "and goes once it is over";
  Release();
  WaitForRest();
  EXPECT_FALSE(Named<game::MultiPlaneRotatorConnector>("Turner")->isRotated);
  ExpectBoardConsistent();

  // A press on the turning board, and on a tile beside it, takes nothing.
  Pivot()->Rotate(Vector3::zero(), 1);
  play->Step();
  for (const char* group : {"Rider", "Partner"}) {
    PressOn(At(group));
    EXPECT_FALSE(gm->isTileDrag) << group;
    PointerTo(At(group) + Vector3(-1.4f, 0, 0));
    Release();
  }
  WaitForRest();
  EXPECT_EQ(Moving(), 0);
}

// A board does not tear a group apart: while a group reaches across its edge the rotator
// waits, and turns it at the first check after the group has stepped off.
TEST_F(PivotAreaTest, AGroupAcrossTheBoardsEdgeKeepsItWaiting) {
  nlohmann::json level = ConnectorLevel("pivot_turn");
  RemoveGroup(level, "Anchor");
  level["boards"].push_back({{"name", "Pier"}, {"position", {3, 0, -1}}, {"places", {".."}}});
  level["groups"].push_back(
      {{"name", "Bridge"},
       {"tiles", {{{"cell", {1, 0}}, {"board", "Pier"}}, {{"cell", {0, 1}}, {"board", "Disc"}}}}});
  Start(level);
  auto* rotator = Named<game::MultiPlaneRotatorConnector>("Turner");
  const Vector3 seeker = At("Seeker");

  LightTheLine();
  WaitForRest();
  EXPECT_FALSE(rotator->isRotated);
  EXPECT_EQ(Cues(), 0);
  ExpectAt(At("Seeker"), seeker, "waiting");

  play->DragTile(Tile("Bridge"), {-1.4f, 0, 0}, 20);
  WaitForRest();
  EXPECT_TRUE(rotator->isRotated);
  ExpectAt(At("Seeker"), Turned(seeker, -90), "turned");
}

TEST_F(PivotAreaTest, ARailSlidesItsBoardOneCellAndBackTheOtherWayOnAReversedBoard) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(testing::Message() << "reversed " << reversed);
    nlohmann::json level = ConnectorLevel("pivot_rail");
    level["mechanisms"][0]["isReverse"] = reversed;
    Start(level);
    auto* rail = Named<game::MovablePlaneRail>("Slider");
    const Vector3 rider = At("Rider"), sled = Pivot("Carriage")->transform().position();
    const Vector3 slide{0, 0, reversed ? -1.0f : 1.0f};

    LightTheLine();
    WaitForRest();
    EXPECT_TRUE(rail->isMoved);
    EXPECT_EQ(Cues(), 1);
    ExpectAt(At("Rider"), rider + slide, "slid");
    EXPECT_EQ(Pivot("Carriage")->transform().position(), sled + slide) << "set exactly";

    UnlightTheLine();
    WaitForRest();
    EXPECT_FALSE(rail->isMoved);
    EXPECT_EQ(Cues(), 2);
    ExpectAt(At("Rider"), rider, "back");
    Restart();
  }
}

// A level with a multi-plane rotator checks its lines after every move of a drag, so its
// boards move under a held pointer; a level with rails only waits for the release.
TEST_F(PivotAreaTest, OnlyARotatorLevelMovesItsBoardsUnderAHeldDrag) {
  for (const char* fixture : {"pivot_turn", "pivot_rail"}) {
    SCOPED_TRACE(fixture);
    nlohmann::json level = ConnectorLevel(fixture);
    RemoveGroup(level, "Anchor");
    Start(level);
    const bool rotatorLevel = std::string(fixture) == "pivot_turn";
    EXPECT_EQ(play->Manager()->isMultiPlaneRotatorConnectionsLevel, rotatorLevel);
    const Vector3 home = At("Partner");
    PressOn(home);
    for (int i = 1; i <= 40; ++i)
      PointerTo(home + Vector3(-1.4f * std::min(1.0f, i / 12.0f), 0, 0));
    ExpectAt(At("Partner"), Place("Top", 0, 1)->transform().position(), "Partner");
    EXPECT_EQ(Cues(), rotatorLevel ? 1 : 0) << "while the pointer is held";
    Release();
    WaitForRest();
    EXPECT_EQ(Cues(), 1) << "after the release";
    Restart();
  }
}

TEST_F(PivotAreaTest, RotatorsAndRailsGlideInAndTheFirstCheckWaitsForThem) {
  struct Case {
    const char* fixture;
    const char* name;
    bool fromUp;
  };
  for (const Case c : {Case{"pivot_turn", "Turner", false}, Case{"pivot_turn", "Turner", true},
                       Case{"pivot_rail", "Slider", false}, Case{"pivot_rail", "Slider", true}}) {
    SCOPED_TRACE(testing::Message() << c.name << " fromUp " << c.fromUp);
    nlohmann::json level = ConnectorLevel(c.fixture);
    level["mechanisms"][1]["fromUp"] = c.fromUp;
    ASSERT_TRUE(play->LoadLevelText(level.dump()).ok());
    play->Step();
    engine::Transform& t = engine::GameObject::Find(c.name)->transform();
    const bool rail = std::string(c.name) == "Slider";
    // Its home: the cell beside Wire2, at (3, 0, 0).
    const Vector3 home{3, 0, 0};
    const Vector3 side = rail ? t.right() : t.up();
    ExpectAt(t.position(), home + side * (c.fromUp ? -10.0f : 10.0f), "waiting away");
    play->StepSeconds(2.1f);
    EXPECT_GT(Vector3::Distance(t.position(), home), 0.001f) << "still on its way at 2.1 s";
    EXPECT_TRUE(play->Manager()->IsLevelAnimation);
    play->StepSeconds(0.15f);
    ExpectAt(t.position(), home, "home at 2.2 s");
    play->Step(2);
    EXPECT_FALSE(play->Manager()->IsLevelAnimation) << "the level is in play";
    Restart();
  }
}

TEST_F(PivotAreaTest, ARotationIndicatorGrowsInAndShrinksAwayOnceItsPlaceWasATarget) {
  nlohmann::json level = ConnectorLevel("pivot_turn");
  level["mechanisms"].push_back(
      {{"type", "ROTATION_INDICATOR"}, {"board", "Top"}, {"cell", {2, 1}}});
  ASSERT_TRUE(play->LoadLevelText(level.dump()).ok());
  game::MovePlaceTile* place = Place("Top", 2, 1);
  ASSERT_TRUE(place->rotationIndicator);
  engine::Ref<game::RotationIndicatorScript> indicator = place->rotationIndicator;
  EXPECT_LT(indicator->transform().localScale().x, 0.001f) << "it starts hidden";
  play->StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(indicator->transform().localScale().x, 1);
  ASSERT_TRUE(play->session().WaitUntilPlayable());
  WaitForRest();

  // Partner can step onto the place: pressed, the place is a target; released, it is not.
  PressOn(At("Partner"));
  play->Step();
  EXPECT_TRUE(place->isPossibleMove);
  EXPECT_TRUE(indicator) << "still shown while it is a target";
  Release();
  EXPECT_FALSE(place->rotationIndicator);
  play->StepSeconds(0.2f);
  EXPECT_FALSE(indicator) << "shrunk away and removed";
}

}  // namespace
}  // namespace tilefold_test
