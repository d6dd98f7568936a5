/*
 * Builds small scenes of planes, places and tiles and checks how one place behaves in them:
 * snapping to the grid, being marked and unmarked as a move target, remembering drag directions,
 * finding a tile beside it and changing its look. Each test makes its objects inside Build and
 * reads the results only after Build has returned. The mark tests share a manager and a place, and
 * use a tween to tell whether marking completed an animation or left it alone. The look tests
 * register only a few resources, so that asking for an absent mesh or material is a case as well.
 */
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/MovePlaceTileDecorator.h"
#include "tests/game/tiles/TileSceneFixture.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EMoveTileBehaviourType;
using game::EMoveTileType;
using game::MovePlaceTile;

using MovePlaceTest = TileSceneTest;

TEST_F(MovePlaceTest, CreationSnapsThePlaceAndFindsItsPlaneArea) {
  Plane floor;
  MovePlaceTile* place = nullptr;
  Build([&] {
    floor = MakePlane("Floor", FloorRotation());
    place = MakePlace(floor, {1.004f, 0, 2.996f});
  });
  // The place was made 0.004 off the grid on x and on z, in opposite senses, so rounding to the
  // nearest cell gives 1 and 3 where cutting off the fraction would give 2 for z.
  ExpectNear(place->transform().position(), {1, 0, 3});
  EXPECT_EQ(place->GetPlaneArea(), floor.area);
  EXPECT_TRUE(place->LastDetectedDirections.empty());
  EXPECT_FALSE(place->isPossibleMove || place->isHighlighted || place->isRotation);
}

TEST_F(MovePlaceTest, OneIcePlaceMakesTheWholeLevelAnIceLevel) {
  // Both passes lay the same three places and differ only in the second one's surface. The pass
  // without ice shows that the flag is not simply set for every level.
  for (bool withIce : {false, true}) {
    ResetScene();
    game::GameManagerScript* manager = nullptr;
    Build([&] {
      manager = engine::GameObject::Create("Manager")->AddComponent<game::GameManagerScript>();
      Plane floor = MakePlane("Floor", FloorRotation());
      MakePlace(floor, {0, 0, 0});
      MovePlaceTile* second = MakePlace(floor, {1, 0, 0});
      // The middle place is the icy one, so looking at just the first or the last place would not
      // be enough to set the flag.
      if (withIce) second->moveTileBehaviourType = EMoveTileBehaviourType::ICE;
      MakePlace(floor, {2, 0, 0});
    });
    EXPECT_EQ(manager->isIceLevel, withIce);
  }
}

// A running tween on the place stands for its fly-in or highlight animation.
class MovePlaceMarkTest : public TileSceneTest {
 protected:
  void SetUp() override {
    TileSceneTest::SetUp();
    Build([&] {
      manager = engine::GameObject::Create("Manager")->AddComponent<game::GameManagerScript>();
      Plane floor = MakePlane("Floor", FloorRotation());
      place = MakePlace(floor, {0, 0, 0});
    });
  }
  // No test of this fixture advances time, so the tween stays at its start, with the place at z =
  // 0, until something completes or kills it.
  void StartTween() { engine::tween::Move(place->transform(), {0, 0, 4}, 1.0f); }
  bool Tweening() const { return engine::tween::IsTweening(&place->transform()); }

  game::GameManagerScript* manager = nullptr;
  MovePlaceTile* place = nullptr;
};

TEST_F(MovePlaceMarkTest, MarkingCompletesRunningTweensAndSetsTheFlags) {
  StartTween();
  place->HighlightPossibleMove(true, false, 1, true, Vector3::zero(), Vector3::zero());
  EXPECT_TRUE(place->isPossibleMove && place->isHighlighted);
  EXPECT_FALSE(place->isRotation);
  EXPECT_FALSE(Tweening());
  // A tween that was merely killed would have left the place at z = 0. Standing at z = 4 shows it
  // was carried to its end.
  ExpectNear(place->transform().position(), {0, 0, 4});

  // The second argument decides isRotation: false left it clear above, true sets it here, with no
  // unmarking in between.
  place->HighlightPossibleMove(true, true, -1, true, Vector3::zero(), Vector3(0, 3, 0));
  EXPECT_TRUE(place->isRotation);
}

TEST_F(MovePlaceMarkTest, UnmarkingLeavesTweensRunningWhileTheLevelAnimates) {
  struct Case {
    bool levelAnimation;
    bool stillTweening;
  };
  const Case cases[] = {
      {false, false},
      {true, true},
  };
  for (const Case& c : cases) {
    // Marking comes before IsLevelAnimation is set and before the tween starts. Outside a level
    // animation, marking itself completes running tweens, so a tween begun earlier would be gone
    // before the unmarking under test.
    place->HighlightPossibleMove(true, false, 1, true, Vector3::zero(), Vector3::zero());
    manager->IsLevelAnimation = c.levelAnimation;
    StartTween();
    place->HighlightPossibleMove(false, false, 1, true, Vector3::zero(), Vector3::zero());
    EXPECT_FALSE(place->isPossibleMove || place->isHighlighted);
    EXPECT_EQ(Tweening(), c.stillTweening) << "animating " << c.levelAnimation;
    // The second case leaves its tween running on purpose, so it is killed here to keep it out of
    // the check after the loop.
    engine::tween::KillAll();
  }
  // A roll target marked during the level animation keeps its tweens too.
  manager->IsLevelAnimation = true;
  StartTween();
  place->HighlightPossibleMove(true, true, 1, true, Vector3::zero(), Vector3(0, 2, 0));
  EXPECT_TRUE(Tweening());
}

TEST_F(MovePlaceMarkTest, ResetForgetsTheRollAndTheDirections) {
  // Marked as a roll target and given a direction first, so that Reset has something to clear.
  place->HighlightPossibleMove(true, true, 1, true, Vector3::zero(), Vector3::zero());
  place->AddLastDetectedDirection({1, 0, 0});
  place->Reset();
  EXPECT_FALSE(place->isRotation);
  EXPECT_FALSE(place->rotationGhostGroup);
  EXPECT_TRUE(place->LastDetectedDirections.empty());
}

TEST_F(MovePlaceMarkTest, DirectionsCompareNormalisedAfterRounding) {
  // Neither stored vector has length one. They count as (1, 0, 0) and (0, 0, -1), so only the
  // direction matters when asking later.
  place->AddLastDetectedDirection({2, 0, 0});
  place->AddLastDetectedDirection({0, 0, -0.5f});
  struct Case {
    Vector3 asked;
    bool contained;
  };
  // (0.99, 0.04, 0) normalises to about (0.999, 0.040, 0) and rounds to the stored x axis. (0.7,
  // 0.7, 0) becomes about 0.707 on both axes, which matches neither stored direction. The opposite
  // of a stored direction is not contained either.
  const Case cases[] = {
      {{1, 0, 0}, true},   {{5, 0, 0}, true},  {{0.99f, 0.04f, 0}, true}, {{0, 0, -3}, true},
      {{-1, 0, 0}, false}, {{0, 1, 0}, false}, {{0.7f, 0.7f, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(place->ContainsDirection(c.asked), c.contained) << c.asked;
}

TEST_F(MovePlaceTest, TileToMoveWithIsFoundOnlyInTheNeighbouringCell) {
  MovePlaceTile* place = nullptr;
  game::TileScript* neighbour = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    place = MakePlace(floor, {0, 0, 0});
    for (int x = 1; x <= 3; ++x) MakePlace(floor, {static_cast<float>(x), 0, 0});
    neighbour = MakeTile(MakeGroup(floor), {1, 0, 0});
    MakeTile(MakeGroup(floor), {0, 0, -2});
  });
  // The direction need not have length one: three units along x still gives the tile in the very
  // next cell.
  EXPECT_EQ(place->RaycastForTileToMoveWith({3, 0, 0}), neighbour);
  EXPECT_EQ(place->RaycastForTileToMoveWith({-1, 0, 0}), nullptr);  // empty
  EXPECT_EQ(place->RaycastForTileToMoveWith({0, 0, -1}), nullptr);  // two cells away
}

class MovePlaceLookTest : public TileSceneTest {
 protected:
  // The reset comes before the base set-up and the registrations, so that it cannot undo them. The
  // tests below also rely on the other meshes and the normal material being absent.
  void SetUp() override {
    engine::Runtime::ResetAll();
    TileSceneTest::SetUp();
    for (const char* path : {"Models/move_block_4_rounded", "Models/move_block_inner_corner"}) {
      // The factory keeps only the pointer to the path, which stays valid because string literals
      // live for the whole run. The path doubles as the mesh name, which lets a test tell which
      // mesh was chosen.
      engine::Resources::RegisterMesh(path, [path] {
        auto m = std::make_unique<engine::Mesh>();
        m->name = path;
        return m;
      });
    }
    engine::Resources::RegisterMaterial("Materials/MovePlaceTileSecondMat",
                                        [] { return std::make_unique<engine::Material>("ice"); });
    Build([&] {
      Plane floor = MakePlane("Floor", FloorRotation());
      place = MakePlace(floor, {0, 0, 0});
    });
    // The collider and the renderer are reached through the marker components that share their
    // objects, not directly from the place.
    collider = place->GetComponentInChildren<game::MovePlaceCollider>()
                   ->GetComponent<engine::BoxCollider>();
    renderer = place->GetComponentInChildren<game::MovePlaceTileMesh>()
                   ->GetComponent<engine::MeshRenderer>();
  }
  MovePlaceTile* place = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(MovePlaceLookTest, CornerPlacesTakeNoTilesAndMissingMeshesChangeNothing) {
  // Scale and renderer are put in the wrong state first, so the checks below prove that activating
  // a type restores both.
  place->transform().SetLocalScale({2, 2, 2});
  renderer->SetEnabled(false);
  place->SetMoveTileTypeAndActivate(EMoveTileType::INNER_CORNER);
  EXPECT_EQ(place->GetMoveTileType(), EMoveTileType::INNER_CORNER);
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(renderer->enabled());
  // An assertion that ends the test, because the next line reads through the pointer.
  ASSERT_NE(renderer->mesh, nullptr);
  EXPECT_EQ(renderer->mesh->name, "Models/move_block_inner_corner");
  ExpectNear(place->transform().localScale(), {1, 1, 1});

  place->SetMoveTileTypeAndActivate(EMoveTileType::ROUNDED_4);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(renderer->mesh->name, "Models/move_block_4_rounded");

  // No mesh for this shape in this run: the last one stays, the collider follows the shape.
  place->SetMoveTileTypeAndActivate(EMoveTileType::OUTER_CORNER);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(renderer->mesh->name, "Models/move_block_4_rounded");
}

TEST_F(MovePlaceLookTest, IcePlacesGetTheSecondMaterial) {
  place->SetMoveTileBehaviourTypeAndActivate(EMoveTileBehaviourType::ICE);
  EXPECT_EQ(place->GetMoveTileBehaviourType(), EMoveTileBehaviourType::ICE);
  // Exactly one material means the ice one replaced what was there and was not added beside it. It
  // also guards the index below.
  ASSERT_EQ(renderer->materialCount(), 1u);
  EXPECT_EQ(renderer->sharedMaterials[0]->name(), "ice");
  // The normal material is not there: the ice one stays.
  place->SetMoveTileBehaviourTypeAndActivate(EMoveTileBehaviourType::NORMAL);
  EXPECT_EQ(renderer->sharedMaterials[0]->name(), "ice");
}

}  // namespace
}  // namespace tilefold_test

namespace tilefold_test {
namespace {

TEST_F(MovePlaceTest, DecorationOverAPlaceStopsItsFlyInAndOthersKeepIt) {
  engine::GameObject* over = nullptr;
  engine::GameObject* aside = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    MakePlace(floor, {0, 0, 0});
    // The loop runs over the addresses of the two pointers, so that it fills in both variables
    // themselves.
    for (engine::GameObject** d : {&over, &aside}) {
      *d = engine::GameObject::Create("Decoration");
      (*d)->AddComponent<game::MovePlaceTileDecorator>();
    }
    // The only place is at the origin, so a point three units from it along the view direction
    // lies on the line of sight through it.
    over->transform().SetPosition(CameraForward() * 3.0f);  // behind the place on screen
    aside->transform().SetPosition({4, 0, -4});
    // Both fly-ins start inside Build, so they are already under way when the scene is finished.
    // The two decorations differ only in where they stand, so the position alone explains why one
    // tween ends and the other goes on.
    for (engine::GameObject* d : {over, aside})
      engine::tween::Move(d->transform(), d->transform().position() + Vector3(0, 1, 0), 1);
  });
  EXPECT_FALSE(engine::tween::IsTweening(&over->transform()));
  EXPECT_TRUE(engine::tween::IsTweening(&aside->transform()));
}

}  // namespace
}  // namespace tilefold_test
