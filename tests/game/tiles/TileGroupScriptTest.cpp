/*
 * Exercises TileGroupScript on small hand-built boards: linked groups merge for an action and part
 * again, membership changes, groups are sorted onto planes, and a pointer release is told apart
 * from a drag. Each fixture builds its scene inside one build scope, then acts on the finished
 * objects and reads the group's state back. A cascade is a pair of calls on the same group, true
 * to merge and false to restore. The plane checks run in steps: board lists are emptied, groups
 * refresh and register their tiles, and only then does a board decide about its rotator buttons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileGroupScript.h"
#include "tests/game/tiles/TileSceneFixture.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::TileGroupScript;
using game::TileScript;

using TileGroupTest = TileSceneTest;

// Records the link on both groups, so that a cascade can spread from whichever end is touched.
void Link(TileGroupScript* a, TileGroupScript* b) {
  a->AddConnectedGroup(b);
  b->AddConnectedGroup(a);
}

// A holds B, B holds C; A has two tiles, B and C one each.
class CascadeTest : public TileSceneTest {
 protected:
  void SetUp() override {
    TileSceneTest::SetUp();
    Build([&] {
      floor = MakePlane("Floor", FloorRotation());
      // One place under each tile: x = 0 and 1 for A, 2 for B, 3 for C.
      for (int x = 0; x < 4; ++x) MakePlace(floor, {static_cast<float>(x), 0, 0});
      a = MakeGroup(floor, "A");
      a1 = MakeTile(a, {0, 0, 0});
      a2 = MakeTile(a, {1, 0, 0});
      b = MakeGroup(floor, "B");
      b1 = MakeTile(b, {2, 0, 0});
      c = MakeGroup(floor, "C");
      c1 = MakeTile(c, {3, 0, 0});
    });
    // There is deliberately no link between A and C, so C can be reached from A only by way of B.
    Link(a, b);
    Link(b, c);
  }

  // Compares identity rather than position, since the cascade must move the very same tile objects
  // between lists.
  static bool Holds(TileGroupScript* g, TileScript* t) {
    for (auto& m : g->Tiles)
      if (m == t) return true;
    return false;
  }

  Plane floor;
  TileGroupScript *a = nullptr, *b = nullptr, *c = nullptr;
  TileScript *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *c1 = nullptr;
};

TEST_F(CascadeTest, TouchDownHangsEveryLinkedGroupDirectlyUnderTheRoot) {
  // A is the touched group and so becomes the root. It takes over the tiles of B and, through B,
  // those of C.
  a->GroupCascade(true);

  EXPECT_EQ(a->transform().parent(), &floor.tiles->transform());
  EXPECT_EQ(b->transform().parent(), &a->transform());
  EXPECT_EQ(c->transform().parent(), &a->transform());  // not under B
  // Two own tiles plus one each from B and C.
  ASSERT_EQ(a->Tiles.size(), 4u);
  for (TileScript* t : {a1, a2, b1, c1}) {
    EXPECT_TRUE(Holds(a, t));
    EXPECT_EQ(t->TileGroupParent.get(), a);
    // The original parent must not follow the merge: b1 now answers to A but still names B as its
    // home. The restore depends on this record to know where each tile belongs.
    EXPECT_EQ(t->OriginalTileGroupParent.get(), t == a1 || t == a2 ? a : (t == b1 ? b : c));
  }
  EXPECT_TRUE(a->wasAddedToCascade && b->wasAddedToCascade && c->wasAddedToCascade);
  // Nothing moved in the world.
  ExpectNear(c1->transform().position(), Vector3(3, 0, 0));
}

TEST_F(CascadeTest, ActionEndRestoresEveryTileAndGroup) {
  a->GroupCascade(true);
  // The end of the action goes to the group that started it, because that is the one holding all
  // four tiles.
  a->GroupCascade(false);

  for (TileGroupScript* g : {a, b, c}) {
    EXPECT_EQ(g->transform().parent(), &floor.tiles->transform()) << g->name();
    EXPECT_FALSE(g->wasAddedToCascade) << g->name();
  }
  // The list shrinks from four back to A's own two; b1 and c1 must not linger in it.
  ASSERT_EQ(a->Tiles.size(), 2u);
  EXPECT_TRUE(Holds(a, a1) && Holds(a, a2));
  for (TileScript* t : {a1, a2, b1, c1}) {
    EXPECT_EQ(t->transform().parent(), &t->OriginalTileGroupParent->transform());
    EXPECT_EQ(t->TileGroupParent, t->OriginalTileGroupParent);
  }
  ExpectNear(b1->transform().position(), Vector3(2, 0, 0));
  // Links outlive the action.
  EXPECT_TRUE(a->IsGroupped() && c->IsGroupped());

  // And the cascade can be made again.
  b->GroupCascade(true);
  // This time the root is the middle of the chain, so both neighbours are one link away and the
  // cascade has to spread in two directions. Stale flags or parents from the first cascade would
  // show up here as a missing group or a wrong tile count.
  EXPECT_EQ(a->transform().parent(), &b->transform());
  EXPECT_EQ(c->transform().parent(), &b->transform());
  EXPECT_EQ(b->Tiles.size(), 4u);
}

TEST_F(CascadeTest, UngroupingAGroupWithoutLinksResetsAndReaddsItsOwnTiles) {
  TileGroupScript* lone = nullptr;
  TileScript* t1 = nullptr;
  TileScript* t2 = nullptr;
  Build([&] {
    lone = MakeGroup(floor, "Lone");
    t1 = MakeTile(lone, {0, 0, 1});
    t2 = MakeTile(lone, {1, 0, 1});
  });
  // Building the scene may already have reset the features, so the test measures the difference
  // and not the total.
  const int before = FeatureOf(t1)->resets;
  lone->GroupCascade(false);
  EXPECT_EQ(FeatureOf(t1)->resets, before + 1);
  EXPECT_EQ(FeatureOf(t2)->resets, before + 1);
  ASSERT_EQ(lone->Tiles.size(), 2u);
  // Taking the tiles out and adding them back must keep their order: t1 was first and stays first.
  EXPECT_EQ(lone->Tiles[0].get(), t1);
  EXPECT_EQ(lone->Tiles[1].get(), t2);
}

TEST_F(TileGroupTest, MembershipIgnoresRepeatsAndAbsentTiles) {
  TileGroupScript* g = nullptr;
  TileGroupScript* other = nullptr;
  TileScript* t = nullptr;
  TileScript* stranger = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    g = MakeGroup(floor);
    t = MakeTile(g, {0, 0, 0});
    other = MakeGroup(floor, "Other");
    stranger = MakeTile(other, {1, 0, 0});
  });
  // The tile joined g when the scene was built, so this is a second add and the size has to stay
  // at one.
  g->AddToGroup(t);
  EXPECT_EQ(g->Tiles.size(), 1u);
  // The stranger belongs to another group; removing it from g must not disturb its real parent.
  g->RemoveFromGroup(stranger);
  EXPECT_EQ(stranger->TileGroupParent.get(), other);
  // With t as the only member there is no other tile to return, hence null.
  EXPECT_EQ(g->GetSecondTile(t), nullptr);
  g->AddToGroup(stranger);
  EXPECT_EQ(g->GetSecondTile(t), stranger);
  EXPECT_EQ(stranger->TileGroupParent.get(), g);
  // A removed tile is not left without a parent. It goes back to its original group, in the
  // transform hierarchy as well as in TileGroupParent.
  g->RemoveFromGroup(stranger);
  EXPECT_EQ(stranger->transform().parent(), &other->transform());
  EXPECT_EQ(stranger->TileGroupParent.get(), other);
}

// Two planes meeting at an edge: the floor and a wall rising from its far side.
class TwoPlaneTest : public TileSceneTest {
 protected:
  // Floor places lie at (0, 0, z) and wall places at (-1, 1, z), for z from 0 to 2. Flat covers
  // floor z = 0 and 1, Bent has one tile on each plane at z = 2, and OnWall sits on the wall at z
  // = 0.
  void SetUp() override {
    TileSceneTest::SetUp();
    Build([&] {
      floor = MakePlane("Floor", FloorRotation());
      wall = MakePlane("Wall", RightWallRotation());
      for (int z = 0; z < 3; ++z) {
        MakePlace(floor, {0, 0, static_cast<float>(z)});
        MakePlace(wall, {-1, 1, static_cast<float>(z)});
      }
      flat = MakeGroup(floor, "Flat");
      MakeTile(flat, {0, 0, 0});
      MakeTile(flat, {0, 0, 1});
      bent = MakeGroup(floor, "Bent");
      bentFloorTile = MakeTile(bent, {0, 0, 2});
      // Its group hangs under the floor, but the tile stands at a wall place. The board it counts
      // for therefore follows from its position and not from its parents.
      bentWallTile = MakeTile(bent, {-1, 1, 2});
      lonelyOnWall = MakeGroup(wall, "OnWall");
      MakeTile(lonelyOnWall, {-1, 1, 0});
    });
    // Starts both lists empty, so that the sizes checked later count only what a test's own
    // refresh registers.
    floor.area->ClearTiles();
    wall.area->ClearTiles();
  }

  Plane floor, wall;
  TileGroupScript *flat = nullptr, *bent = nullptr, *lonelyOnWall = nullptr;
  TileScript *bentFloorTile = nullptr, *bentWallTile = nullptr;
};

TEST_F(TwoPlaneTest, GroupOnOnePlaneStaysSingleAndRegistersItsTiles) {
  flat->RefreshIsOnSinglePlane();
  EXPECT_TRUE(flat->IsOnSinglePlane());
  EXPECT_EQ(floor.area->tileScripts.size(), 2u);
  EXPECT_TRUE(wall.area->tileScripts.empty());
}

TEST_F(TwoPlaneTest, GroupAcrossTwoPlanesIsNotSingleAndEachBoardListsItsTile) {
  bent->RefreshIsOnSinglePlane();
  EXPECT_FALSE(bent->IsOnSinglePlane());
  ASSERT_EQ(floor.area->tileScripts.size(), 1u);
  ASSERT_EQ(wall.area->tileScripts.size(), 1u);
  EXPECT_EQ(floor.area->tileScripts[0].get(), bentFloorTile);
  EXPECT_EQ(wall.area->tileScripts[0].get(), bentWallTile);
}

TEST_F(TwoPlaneTest, LinkedGroupOnTheOtherPlaneCountsToo) {
  // Both of Flat's own tiles are on the floor; the link alone brings in the wall.
  Link(flat, lonelyOnWall);
  flat->RefreshIsOnSinglePlane();
  EXPECT_FALSE(flat->IsOnSinglePlane());
  // A later check with everything on one plane sets it back.
  flat->RemoveConnectedGroup(lonelyOnWall);
  // The result is worked out afresh on each refresh, so an earlier false does not stick.
  flat->RefreshIsOnSinglePlane();
  EXPECT_TRUE(flat->IsOnSinglePlane());
}

TEST_F(TwoPlaneTest, TileWithoutAPlaceIsSkippedEvenWhenItComesFirst) {
  TileGroupScript* g = nullptr;
  Build([&] {
    // The floor has places only at x = 0 with z up to 2, so the tile at (5, 0, 5) finds none.
    // Coming first, it must not become the board the others are compared with; the two remaining
    // tiles share the floor and decide the answer.
    g = MakeGroup(floor, "Overhanging");
    MakeTile(g, {5, 0, 5});  // off the board
    MakeTile(g, {0, 0, 1});
    MakeTile(g, {0, 0, 2});
  });
  g->RefreshIsOnSinglePlane();
  EXPECT_TRUE(g->IsOnSinglePlane());
}

TEST_F(TwoPlaneTest, PlaneRotatorButtonWorksOnlyWhileNoGroupLeavesItsBoard) {
  TileScript* button = nullptr;
  TileScript* secondButton = nullptr;
  Build([&] {
    MakePlace(floor, {1, 0, 0});
    MakePlace(floor, {1, 0, 1});
    button = MakeTile(MakeGroup(floor, "Button"), {1, 0, 0}, game::ETileMovingType::MOVABLE,
                      game::EFeatureType::PLANE_ROTATOR_BUTTON);
    secondButton = MakeTile(MakeGroup(floor, "Button2"), {1, 0, 1}, game::ETileMovingType::MOVABLE,
                            game::EFeatureType::PLANE_ROTATOR_BUTTON);
  });
  // After this reset the board lists just the first button, which leaves a single rotator to watch
  // below.
  secondButton->ResetState();
  ASSERT_EQ(floor.area->tilesWithRotators.size(), 1u);
  EXPECT_EQ(floor.area->tilesWithRotators[0].get(), button);

  // One check: refresh every group, then let the board decide.
  auto check = [&] {
    // Emptying both boards keeps entries of an earlier check from being counted again.
    floor.area->ClearTiles();
    wall.area->ClearTiles();
    for (TileGroupScript* g : {flat, bent, lonelyOnWall}) g->RefreshIsOnSinglePlane();
    floor.area->ToggleRotableFeatures();
  };
  check();
  // Bent still reaches onto the wall, so the button is locked at once, while its scale takes time
  // to shrink to half. Time is stepped before the scale is read.
  EXPECT_TRUE(button->tileTouchCollider->isUnmovable);
  engine::Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(button->transform().localScale().x, 0.5f, 1e-3f);

  // The bent group leaves the wall: the button is usable again.
  bent->RemoveFromGroup(bentWallTile);
  check();
  EXPECT_FALSE(button->tileTouchCollider->isUnmovable);
  engine::Runtime::StepSeconds(0.5f);
  EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace tilefold_test

namespace tilefold_test {
namespace {

// One clickable group under a level manager; the pointer starts at the screen's left edge so
// that viewport distances are exact pixel counts over the width.
class GroupReleaseTest : public TileSceneTest {
 protected:
  void SetUp() override {
    TileSceneTest::SetUp();
    // At 1000 pixels wide, one pixel is 0.001 of the viewport.
    engine::Screen::SetSize(1000, 1000);
    Build([&] {
      engine::GameObject::Create("Manager")->AddComponent<game::GameManagerScript>()->is3D = true;
      Plane floor = MakePlane("Floor", FloorRotation());
      MakePlace(floor, {0, 0, 0});
      group = MakeGroup(floor);
      tile = MakeTile(group, {0, 0, 0}, game::ETileMovingType::MOVABLE_ROTABLE);
    });
    // Components must have started before the press, and the press needs a frame of its own before
    // the group is told about it.
    engine::Runtime::Step();  // everything started
    engine::Input::SetPointerPosition({0, 500});
    engine::Input::PressPointer();
    engine::Runtime::Step();
    // As the touch handling prepares a touched group.
    group->draggedTile = tile->tileTouchCollider;
    group->tileToMoveWith = tile;
    group->HandleTouchDown();
  }

  // Moves and releases within the same frame, so the group never sees a frame with the pointer
  // held at the new position.
  void ReleaseAt(float x) {
    engine::Input::SetPointerPosition({x, 500});
    engine::Input::ReleasePointer();
    engine::Runtime::Step();
  }
  // A running tween on the group's transform is the sign that a click was acted on.
  bool Turning() const { return engine::tween::IsTweening(&group->transform()); }

  TileGroupScript* group = nullptr;
  TileScript* tile = nullptr;
};

TEST_F(GroupReleaseTest, ReleaseWithinThreeHundredthsIsAClick) {
  struct Case {
    float pixels;
    bool click;
  };
  // The limit is inclusive: 30 / 1000 = 0.03 is still a click, 31 / 1000 = 0.031 is not.
  const Case cases[] = {{0, true}, {30, true}, {31, false}};
  for (const Case& c : cases) {
    // Rebuilds the scene and presses again, since the previous release used up the touch. The
    // group and tile pointers are replaced too.
    SetUp();
    ReleaseAt(c.pixels);
    EXPECT_FALSE(group->isDrag);
    EXPECT_FALSE(group->draggedTile);
    // A click on a rotable tile turns its group.
    EXPECT_EQ(Turning(), c.click) << c.pixels << " px";
  }
}

TEST_F(GroupReleaseTest, ReleaseDuringAMoveWaitsForTheMoveToEnd) {
  // A release at distance 0 would normally be a click. During a move it is only remembered, so no
  // turn starts on top of the running animation.
  group->isAnimating = true;
  ReleaseAt(0);
  EXPECT_FALSE(group->isDrag);
  EXPECT_TRUE(group->handleMouseUpAfterAnimation);
  EXPECT_TRUE(group->draggedTile);  // the move's end still needs it
  EXPECT_FALSE(Turning());
}

TEST_F(GroupReleaseTest, ClickOnlyGroupNeverSearchesForAMove) {
  // The false case is the control: it proves that the same drag is long enough to start a search.
  for (bool onlyClick : {true, false}) {
    SetUp();
    group->isOnlyClick = onlyClick;
    // 300 pixels is 0.3 of the width, ten times the click limit, and the pointer stays down.
    engine::Input::SetPointerPosition({300, 500});
    engine::Runtime::StepFrames(3);
    EXPECT_TRUE(group->isDrag);
    // Only a group that searches turns the drag into a direction.
    EXPECT_EQ(group->isFirstDrag, onlyClick);
  }
}

}  // namespace
}  // namespace tilefold_test
