// The gripping character as a player meets it: a click grips the neighbouring groups its
// hands reach (they then move together), a second click lets go of everything it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/core/AudioConfig.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileTwistTest.h"
#include "tests/TestData.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::AudioConfig;
using game::HandScript;
using game::TileGroupScript;
using game::TileScript;

std::string HandsLevel(const std::string& name) {
  return tests::DataPath() + "/levels/hands_" + name + ".json";
}

int LinksBetween(const TileGroupScript* a, const TileGroupScript* b) {
  return static_cast<int>(
      std::count_if(a->connectedGroups.begin(), a->connectedGroups.end(),
                    [&](const engine::Ref<TileGroupScript>& g) { return g == b; }));
}

class HandsScenarioTest : public InputScenarioTest {
 protected:
  void LoadHands(const std::string& name) { LoadFile(HandsLevel(name)); }

  // A click on the group's character, and time for the hands to reach and the body to swell.
  void ClickCharacter(const std::string& group) {
    play->ClickTile(Tile(group));
    play->StepSeconds(0.5f);
  }

  void DragGroup(const std::string& group, Vector3 offset) {
    play->DragTile(Tile(group), offset, 10);
    play->StepSeconds(0.6f);
  }

  HandScript* HandOf(const std::string& group, int index = 0) {
    return Tile(group)->hands[static_cast<size_t>(index)].get();
  }
  game::TileTouchCollider* TouchOf(const std::string& group) {
    return Tile(group)->tileTouchCollider.get();
  }
};

// Hero at [1, 1] reaches right to the unmovable Box and up to nothing.
TEST_F(HandsScenarioTest, AGripLinksBothGroupsAndOneDragMovesBoth) {
  LoadHands("grip");
  TileGroupScript* hero = Group("Hero");
  TileGroupScript* box = Group("Box");
  ClickCharacter("Hero");

  EXPECT_EQ(LinksBetween(hero, box), 1);
  EXPECT_EQ(LinksBetween(box, hero), 1);
  // One hand gripping is a grip, even when the last hand found nothing.
  EXPECT_TRUE(Tile("Hero")->isHandsConnected);
  EXPECT_TRUE(HandOf("Hero", 0)->isConnected);
  EXPECT_FALSE(HandOf("Hero", 1)->isConnected);
  EXPECT_TRUE(PlayedWith(AudioConfig::PAIR_CONNECTORS_SFX_2, 0.25f, 1));
  EXPECT_TRUE(PlayedWith(AudioConfig::PILLAR_SIGN_PAIR, 0.2f, 1));
  EXPECT_TRUE(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f)) << "the click ends as a release";
  EXPECT_FALSE(play->Manager()->isTileDrag);

  DragGroup("Hero", {0, 0, -1.4f});
  ExpectAt(Tile("Hero")->transform().position(), {1, 0, -2}, "the character moved a row down");
  ExpectAt(Tile("Box")->transform().position(), {2, 0, -2}, "and the box with it");
  // The cascade is over: each tile back in its own group, still linked.
  EXPECT_EQ(Tile("Box")->TileGroupParent.get(), box);
  EXPECT_EQ(hero->Tiles.size(), 1u);
  EXPECT_EQ(LinksBetween(hero, box), 1);

  // The held box is draggable now, and takes the character along.
  DragGroup("Box", {0, 0, 1.4f});
  ExpectAt(Tile("Hero")->transform().position(), {1, 0, -1});
  ExpectAt(Tile("Box")->transform().position(), {2, 0, -1});
}

TEST_F(HandsScenarioTest, ASecondClickLetsGoAndADragMovesTheCharacterAlone) {
  LoadHands("grip");
  TileGroupScript* hero = Group("Hero");
  TileGroupScript* box = Group("Box");
  const Quaternion rest = HandOf("Hero")->originalRotation;
  ClickCharacter("Hero");
  ClickCharacter("Hero");

  EXPECT_FALSE(Tile("Hero")->isHandsConnected);
  EXPECT_EQ(LinksBetween(hero, box), 0);
  EXPECT_EQ(LinksBetween(box, hero), 0);
  EXPECT_TRUE(TouchOf("Box")->isUnmovable);
  EXPECT_FALSE(HandOf("Hero")->isConnected);
  EXPECT_TRUE(HandOf("Hero")->heldGroups.empty());
  EXPECT_NEAR(Quaternion::Angle(HandOf("Hero")->transform().localRotation(), rest), 0, 0.1f)
      << "the hand is back at rest";
  game::TileTwistTest* body = Tile("Hero")->tileTwistTest.get();
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->isChwytakEngaged);
  EXPECT_NEAR(body->melt->amount, 0, 1e-4f);

  DragGroup("Hero", {0, 0, -1.4f});
  ExpectAt(Tile("Hero")->transform().position(), {1, 0, -2});
  ExpectAt(Tile("Box")->transform().position(), {2, 0, -1}, "the box stays");
}

// A character at [0, 0] reaching right, a neighbour of each kind that hands do not grip.
TEST_F(HandsScenarioTest, WhatHandsDoNotGripIsLeftAloneAndTheHandReachesAndReturns) {
  struct Case {
    const char* what;
    const char* neighbour;  // the tiles after the character's, in the character's group or not
    bool sameGroup;
  };
  const Case cases[] = {
      {"beyond the reach", R"({"cell": [2, 0]})", false},
      {"of its own group", R"({"cell": [1, 0]})", true},
      {"stationary", R"({"cell": [1, 0], "tileMovingType": "STATIONARY"})", false},
      {"stationary without background", R"({"cell": [1, 0], "tileMovingType": "STATIONARY_NO_BG"})",
       false},
      {"a plane-rotator button", R"({"cell": [1, 0], "featureType": "PLANE_ROTATOR_BUTTON"})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string character =
        R"({"cell": [0, 0], "featureType": "CHARACTER", "feature": {"hands": ["RIGHT"]}})";
    const std::string groups =
        c.sameGroup ? R"([{"name": "Hero", "tiles": [)" + character + ", " + c.neighbour + "]}"
                    : R"([{"name": "Hero", "tiles": [)" + character +
                          R"(]}, {"name": "Near", "tiles": [)" + c.neighbour + "]}";
    LoadText(R"({"flags": {"is3D": true}, "boards": [{"name": "Top", "places": ["...", "..."]},
                 {"name": "Keep", "position": [50, 50, 50], "places": ["."]}],
      "groups": )" +
             groups + R"(, {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
        "tileMovingType": "STATIONARY", "featureType": "SYMBOLS",
        "feature": {"symbolType": "CIRCLE"}}]}]})");
    TileScript* hero = Tile("Hero");
    HandScript* hand = hero->hands[0].get();
    const Quaternion rest = hand->originalRotation;
    play->ClickTile(hero);
    play->StepSeconds(0.1f);
    // Mid-reach the hand is turned and the arm stretched.
    EXPECT_GT(Quaternion::Angle(hand->transform().localRotation(), rest), 20);
    EXPECT_GT(hand->transform().parent()->localScale().x, 1.1f);
    play->StepSeconds(0.5f);

    EXPECT_FALSE(hero->isHandsConnected);
    EXPECT_FALSE(hand->isConnected);
    EXPECT_TRUE(Group("Hero")->connectedGroups.empty());
    if (TileGroupScript* near = Group("Near")) {
      EXPECT_TRUE(near->connectedGroups.empty());
    }
    EXPECT_NEAR(Quaternion::Angle(hand->transform().localRotation(), rest), 0, 0.1f);
    EXPECT_NEAR(hand->transform().parent()->localScale().x, 1, 1e-3f);
    // The body swelled and fell back.
    EXPECT_NEAR(hero->tileTwistTest->melt->amount, 0, 1e-3f);
    EXPECT_FALSE(hero->tileTwistTest->isChwytakEngaged);
    ExpectBoardConsistent();
  }
}

// Left (movable) and Right (movable) both reach the unmovable Box between them; Stiff
// (unmovable) reaches the unmovable Other.
TEST_F(HandsScenarioTest, AGrippedTileIsDraggableOnlyWhileAMovableCharacterHoldsIt) {
  LoadHands("pair");
  game::TileTouchCollider* box = TouchOf("Box");
  ClickCharacter("Left");
  EXPECT_FALSE(box->isUnmovable);
  EXPECT_EQ(box->handConnectedCounter, 1);
  ClickCharacter("Right");
  EXPECT_EQ(box->handConnectedCounter, 2);

  ClickCharacter("Left");
  EXPECT_FALSE(box->isUnmovable) << "the other grip still holds it";
  EXPECT_EQ(box->handConnectedCounter, 1);
  EXPECT_EQ(LinksBetween(Group("Box"), Group("Left")), 0);
  EXPECT_EQ(LinksBetween(Group("Box"), Group("Right")), 1);
  ClickCharacter("Right");
  EXPECT_TRUE(box->isUnmovable) << "the last grip let go";
  EXPECT_EQ(box->handConnectedCounter, 0);

  // A character that cannot move links without making what it holds draggable.
  ClickCharacter("Stiff");
  EXPECT_TRUE(Tile("Stiff")->isHandsConnected);
  EXPECT_EQ(LinksBetween(Group("Stiff"), Group("Other")), 1);
  EXPECT_TRUE(TouchOf("Other")->isUnmovable);
  EXPECT_EQ(TouchOf("Other")->handConnectedCounter, 0);
}

// Hero at [0, 1] reaches right and up, both into the L-shaped group Ell.
TEST_F(HandsScenarioTest, TwoHandsOnOneGroupLinkItTwiceAndLettingGoUndoesBoth) {
  LoadHands("double");
  ClickCharacter("Hero");
  EXPECT_EQ(LinksBetween(Group("Hero"), Group("Ell")), 2);
  EXPECT_EQ(LinksBetween(Group("Ell"), Group("Hero")), 2);
  // A doubly linked group still moves along once.
  DragGroup("Hero", {0, 0, -1.4f});
  ExpectAt(Tile("Hero")->transform().position(), {0, 0, -2});
  ExpectAt(Tile("Ell", 0)->transform().position(), {1, 0, -2});

  ClickCharacter("Hero");
  EXPECT_EQ(LinksBetween(Group("Hero"), Group("Ell")), 0);
  EXPECT_EQ(LinksBetween(Group("Ell"), Group("Hero")), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Tile("Ell", i)->tileTouchCollider->handConnectedCounter, 0);
}

// The held group is carried off by something else than the grip (here: put on another cell
// by hand): letting go still undoes the grip's links and counters.
TEST_F(HandsScenarioTest, LettingGoAfterTheHeldGroupWasMovedAwayStillUnlinksIt) {
  LoadHands("grip");
  ClickCharacter("Hero");
  ASSERT_EQ(LinksBetween(Group("Hero"), Group("Box")), 1);
  Group("Box")->transform().SetPosition({3, 0, -2});
  play->Manager()->CheckConnections(true);

  ClickCharacter("Hero");
  EXPECT_EQ(LinksBetween(Group("Hero"), Group("Box")), 0);
  EXPECT_EQ(LinksBetween(Group("Box"), Group("Hero")), 0);
  EXPECT_TRUE(TouchOf("Box")->isUnmovable);
  EXPECT_EQ(TouchOf("Box")->handConnectedCounter, 0);
}

// Hero on the top face by its right edge grips Side on the right face across the edge: the
// two make one group bent over the edge, which slides only along the edge.
TEST_F(HandsScenarioTest, AGripAcrossAFaceEdgeSlidesOnlyAlongTheEdge) {
  LoadHands("edge");
  ClickCharacter("Hero");
  ASSERT_EQ(LinksBetween(Group("Hero"), Group("Side")), 1);
  const Vector3 hero = Tile("Hero")->transform().position();
  const Vector3 side = Tile("Side")->transform().position();
  ExpectAt(hero, {2, 0.5f, -1});
  ExpectAt(side, {2.5f, 0, -1});

  // Pressed, the cascade is bent: CanMoveChwytak lets it slide along the fold only.
  PressOn(hero);
  EXPECT_EQ(Group("Hero")->Tiles.size(), 2u);
  EXPECT_FALSE(Group("Hero")->CanMoveChwytak({-1, 0, 0}));
  EXPECT_TRUE(Group("Hero")->CanMoveChwytak({0, 0, 1}));
  for (int i = 1; i <= 10; ++i) PointerTo(hero + Vector3(-0.14f, 0, 0) * static_cast<float>(i));
  Release();
  play->StepSeconds(0.6f);
  ExpectAt(Tile("Hero")->transform().position(), hero, "across the edge nothing moves");
  ExpectAt(Tile("Side")->transform().position(), side);
  EXPECT_EQ(LinksBetween(Group("Hero"), Group("Side")), 1) << "a drag is no click";

  DragGroup("Hero", {0, 0, 1.4f});
  ExpectAt(Tile("Hero")->transform().position(), hero + Vector3(0, 0, 1), "along the edge");
  ExpectAt(Tile("Side")->transform().position(), side + Vector3(0, 0, 1), "both faces move");
  EXPECT_EQ(Tile("Side")->TileGroupParent.get(), Group("Side"));
}

}  // namespace
}  // namespace tilefold_test
