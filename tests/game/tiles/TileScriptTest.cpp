#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileMovingTypeScript.h"
#include "game/tiles/TileScript.h"
#include "tests/game/tiles/TileSceneFixture.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::EDirection;
using game::ETileMovingType;

using TileTest = TileSceneTest;

TEST_F(TileTest, CreationSnapsThePositionToTwoDecimals) {
  struct Case {
    Vector3 authored;
    Vector3 expected;
  };
  const Case cases[] = {
      {{1.004f, 2.996f, 0}, {1, 3, 0}},
      {{-2.003f, 0.5f, 4.9951f}, {-2, 0.5f, 5}},
      {{0.26f, -1.114f, 3}, {0.26f, -1.11f, 3}},
  };
  for (const Case& c : cases) {
    ResetScene();
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane plane = MakePlane("Floor", FloorRotation());
      tile = MakeTile(MakeGroup(plane), c.authored);
    });
    ExpectNear(tile->transform().position(), c.expected);
  }
}

// Only three directions have a value of their own here; whatever else the forward vector points
// at, including the three opposite axes, falls to X_BACK. The tilted cases bound the rounding
// step: 0.04 has to vanish, so two decimals would be too fine, and 0.2 has to survive, so whole
// units would be too coarse.
TEST_F(TileTest, FacingDirectionFollowsTheRoundedForwardVector) {
  struct Case {
    Vector3 forward;
    EDirection expected;
  };
  const Case cases[] = {
      {{0, -1, 0}, EDirection::Y_FRONT},
      {{-1, 0, 0}, EDirection::X_FRONT},
      {{0, 0, 1}, EDirection::Z_FRONT},
      {{0, 1, 0}, EDirection::X_BACK},
      {{1, 0, 0}, EDirection::X_BACK},
      {{0, 0, -1}, EDirection::X_BACK},
      // Small tilts vanish in the rounding; larger ones do not.
      {{0.04f, -0.99f, 0}, EDirection::Y_FRONT},
      {{-0.99f, 0, 0.04f}, EDirection::X_FRONT},
      {{0.2f, -0.98f, 0}, EDirection::X_BACK},
  };
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane plane = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(plane), {0, 0, 0});
  });
  for (const Case& c : cases) {
    // One tile serves all cases, because DetectFacingDirection must work from the current rotation
    // and not from the value found at creation. The rotation carries the default forward axis onto
    // the case's vector, which need not be of unit length.
    tile->transform().SetRotation(Quaternion::FromToRotation(Vector3::forward(), c.forward));
    EXPECT_EQ(tile->DetectFacingDirection(), c.expected) << c.forward;
  }
}

// The flat level overrides the rotation entirely. The second check turns the tile to the identity,
// whose forward (0, 0, 1) gives Z_FRONT in the table of the previous test, yet the answer must
// stay TWO_D.
TEST_F(TileTest, EveryTileOfAFlatLevelFacesTwoD) {
  game::TileScript* tile = nullptr;
  Build([&] {
    engine::GameObject::Create("Manager")->AddComponent<game::GameManagerScript>()->is3D = false;
    Plane plane = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(plane), {0, 0, 0});
  });
  EXPECT_EQ(tile->facingDirection, EDirection::TWO_D);
  tile->transform().SetRotation(Quaternion::Euler(0, 0, 0));
  EXPECT_EQ(tile->DetectFacingDirection(), EDirection::TWO_D);
}

// The place collider stands off the tile's centre by `offset`; the camera ray through the
// tile crosses it in every case.
TEST_F(TileTest, PlaceUnderTileMustLieWithinThreeQuartersOfACell) {
  struct Case {
    Vector3 offset;
    bool counts;
  };
  // The limit is exclusive: 0.74 counts and 0.75 does not. The sign is irrelevant to the rule,
  // since a collider 0.9 below is refused as one above would be.
  const Case cases[] = {
      {{0, 0, 0}, true},
      {{0, 0.74f, 0}, true},
      {{0, 0.75f, 0}, false},
      {{0, -0.9f, 0}, false},
  };
  for (const Case& c : cases) {
    ResetScene();
    game::MovePlaceTile* place = nullptr;
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane plane = MakePlane("Floor", FloorRotation());
      // The place itself sits 3 below the tile and the collider offset adds those 3 back, so in
      // the second case the collider centre ends at -3 + 3 + 0.74 = 0.74. This proves that the
      // distance is taken to the collider and not to the place's own position, which would fail
      // every case. The box of size 2 is large enough for the ray to cross it even at 0.9.
      place = MakePlace(plane, {0, -3, 0}, c.offset + Vector3(0, 3, 0), {2, 2, 2});
      tile = MakeTile(MakeGroup(plane), {0, 0, 0});
    });
    EXPECT_EQ(tile->GetMoveTileUnder(), c.counts ? place : nullptr) << c.offset;
  }
}

TEST_F(TileTest, LaterPlaceInHitOrderWinsWhenSeveralQualify) {
  // Hits come in collider creation order; the nearer one along the ray does not matter.
  for (bool nearerFirst : {true, false}) {
    ResetScene();
    game::MovePlaceTile* first = nullptr;
    game::MovePlaceTile* second = nullptr;
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane plane = MakePlane("Floor", FloorRotation());
      // Both colliders lie on the camera ray, 0.3 either side of the tile and so well within the
      // 0.75 limit; only their order can decide. Swapping near and far between the two runs rules
      // out a choice by distance, which would pick the second place in just one of them.
      Vector3 nearer = CameraForward() * -0.3f;
      Vector3 farther = CameraForward() * 0.3f;
      first = MakePlace(plane, {0, 0, 0}, nearerFirst ? nearer : farther, {0.2f, 0.2f, 0.2f});
      second = MakePlace(plane, {0, 0, 0}, nearerFirst ? farther : nearer, {0.2f, 0.2f, 0.2f});
      tile = MakeTile(MakeGroup(plane), {0, 0, 0});
    });
    EXPECT_EQ(tile->GetMoveTileUnder(), second) << "nearerFirst " << nearerFirst;
    EXPECT_NE(tile->GetMoveTileUnder(), first);
  }
}

// The two queries differ: RaycastForMovePlace marks the places it hits and returns the last one,
// with no distance limit, while GetMoveTileUnder keeps to places near the tile. The place 4 units
// behind therefore wins the first query and is ignored by the second.
TEST_F(TileTest, RaycastForMovePlaceFlagsEveryPlaceOnTheRayAlsoBehind) {
  game::MovePlaceTile* under = nullptr;
  game::MovePlaceTile* behind = nullptr;
  game::MovePlaceTile* aside = nullptr;
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    Plane wall = MakePlane("Wall", RightWallRotation());
    under = MakePlace(floor, {0, 0, 0});
    // Stands 3 units off the ray, as the control that the flag is set by a hit and not on every
    // place in the scene.
    aside = MakePlace(floor, {3, 0, 0});
    // Another plane's place, hidden behind the tile from the camera's point of view.
    behind = MakePlace(wall, CameraForward() * 4.0f);
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
  });
  EXPECT_EQ(tile->RaycastForMovePlace(), behind);  // the last one in hit order
  EXPECT_TRUE(under->isTileOnPlace);
  EXPECT_TRUE(behind->isTileOnPlace);
  EXPECT_FALSE(aside->isTileOnPlace);
  // Still the tile's own place that counts as under it.
  EXPECT_EQ(tile->GetMoveTileUnder(), under);
}

TEST_F(TileTest, TileWithoutAPlaceReturnsNoneFromBothQueries) {
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    // A place does exist, off the tile's ray, so the null results come from a miss and not from a
    // scene without places.
    MakePlace(floor, {3, 0, 3});
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
  });
  EXPECT_EQ(tile->GetMoveTileUnder(), nullptr);
  EXPECT_EQ(tile->RaycastForMovePlace(), nullptr);
}

TEST_F(TileTest, ResetStateTakesTheGroupIntoThePlaneOfThePlaceUnderTheTile) {
  // Declared outside the callback because the checks compare the group's parent with the planes'
  // tiles objects after Build.
  Plane floor, other;
  game::TileScript* tile = nullptr;
  game::TileGroupScript* group = nullptr;
  Build([&] {
    floor = MakePlane("Floor", FloorRotation());
    other = MakePlane("Other", FloorRotation());
    MakePlace(floor, {0, 0, 0});
    MakePlace(other, {5, 0, 0});
    group = MakeGroup(floor);
    tile = MakeTile(group, {0, 0, 0});
  });
  ASSERT_EQ(group->transform().parent(), &floor.tiles->transform());
  EXPECT_EQ(FeatureOf(tile)->resets, 1);  // creation ends with a reset

  // Moving the group carries its child tile along, so the tile now stands over the other plane's
  // place. The parent changes only when ResetState looks up the place under the tile.
  group->transform().SetPosition({5, 0, 0});
  tile->ResetState();
  EXPECT_EQ(group->transform().parent(), &other.tiles->transform());
  EXPECT_EQ(FeatureOf(tile)->resets, 2);

  // Off every place the group stays where it is.
  group->transform().SetPosition({9, 0, 9});
  tile->ResetState();
  EXPECT_EQ(group->transform().parent(), &other.tiles->transform());
}

TEST_F(TileTest, ResetStateSwitchesTheTouchColliderBackOn) {
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
  });
  auto* box = tile->tileTouchCollider->GetComponent<engine::BoxCollider>();
  // Switched off by hand so that the check can only pass if ResetState itself enables the collider
  // again.
  box->SetEnabled(false);
  tile->ResetState();
  EXPECT_TRUE(box->enabled());
}

// CheckConnections answers through the bool it is handed. A symbol tile asks its feature once and
// the flag turns true; a connector tile must neither touch the flag nor ask its feature, so the
// flag keeps the false it started with.
TEST_F(TileTest, ConnectorTilesLeaveTheConnectedFlagToTheirGroups) {
  struct Case {
    game::EFeatureType type;
    bool connectedAfter;
    int featureChecks;
  };
  const Case cases[] = {
      {game::EFeatureType::SYMBOLS, true, 1},
      {game::EFeatureType::CONNECTORS, false, 0},
  };
  for (const Case& c : cases) {
    ResetScene();
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane floor = MakePlane("Floor", FloorRotation());
      tile = MakeTile(MakeGroup(floor), {0, 0, 0}, ETileMovingType::MOVABLE, c.type);
    });
    bool connected = false;
    tile->CheckConnections(connected);
    EXPECT_EQ(connected, c.connectedAfter) << static_cast<int>(c.type);
    EXPECT_EQ(FeatureOf(tile)->checks, c.featureChecks);
  }
}

TEST_F(TileTest, StationaryNoBgTileSwitchesItsPassiveColliderOffAtCreation) {
  for (ETileMovingType type : {ETileMovingType::STATIONARY_NO_BG, ETileMovingType::STATIONARY}) {
    ResetScene();
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane floor = MakePlane("Floor", FloorRotation());
      tile = MakeTile(MakeGroup(floor), {0, 0, 0}, type);
    });
    // The true argument lets the search reach objects that are switched off; the collider is
    // expected to be inactive in the first case, and the pointer is used without a null check.
    // STATIONARY is the control whose collider stays on.
    auto* real = tile->GetComponentInChildren<game::RealTouchCollider>(true);
    EXPECT_EQ(real->gameObject().activeSelf(), type != ETileMovingType::STATIONARY_NO_BG);
  }
}

// Materials named after their paths; every look test starts from no registrations at all.
class TileLookTest : public TileSceneTest {
 protected:
  void SetUp() override {
    engine::Runtime::ResetAll();
    TileSceneTest::SetUp();
    for (const char* path : {"Materials/SymbolBGOutlineMatBLACK", "Materials/SymbolBGMat",
                             "Materials/SymbolBGMatJoiner", "Materials/SymbolBGMatUnmovable",
                             "Materials/DominoClickableBG"}) {
      // Compares text, not pointers, because missingPath is a std::string. The skipped path stays
      // unregistered for the whole test.
      if (path != missingPath) RegisterNamedMaterial(path);
    }
    engine::Resources::RegisterMesh("Models/domino_circle", [] {
      auto m = std::make_unique<engine::Mesh>();
      m->name = "domino_circle";
      return m;
    });
  }

  static void RegisterNamedMaterial(const std::string& path) {
    // The factory captures the path by value, so it does not depend on the caller's string still
    // existing when it runs.
    engine::Resources::RegisterMaterial(
        path, [path] { return std::make_unique<engine::Material>(path); });
  }

  // Has to be set before this class's SetUp runs, since the registrations happen there; a test
  // body would be too late.
  std::string missingPath;

  static std::vector<std::string> MaterialNames(engine::MeshRenderer* r) {
    std::vector<std::string> names;
    for (engine::Material* m : r->sharedMaterials) names.push_back(m ? m->name() : "<none>");
    return names;
  }
};

// The material lists are in slot order: the rim first, then the face. Rotable types swap the rim
// material and use the round mesh, and STATIONARY has a rim but no face.
TEST_F(TileLookTest, MovingTypeSetsMobilityOutlineLookAndHidesTheBackground) {
  struct Case {
    ETileMovingType type;
    bool unmovable;
    bool rendererOn;
    std::vector<std::string> materials;
    bool roundMesh;
  };
  const Case cases[] = {
      {ETileMovingType::MOVABLE,
       false,
       true,
       {"Materials/SymbolBGOutlineMatBLACK", "Materials/SymbolBGMat"},
       false},
      {ETileMovingType::UNMOVABLE,
       true,
       true,
       {"Materials/SymbolBGOutlineMatBLACK", "Materials/SymbolBGMatUnmovable"},
       false},
      {ETileMovingType::STATIONARY, true, true, {"Materials/SymbolBGOutlineMatBLACK"}, false},
      {ETileMovingType::STATIONARY_NO_BG, true, false, {}, false},
      {ETileMovingType::UNMOVABLE_ROTABLE,
       false,
       true,
       {"Materials/DominoClickableBG", "Materials/SymbolBGMatUnmovable"},
       true},
      {ETileMovingType::MOVABLE_ROTABLE,
       false,
       true,
       {"Materials/DominoClickableBG", "Materials/SymbolBGMat"},
       true},
  };
  for (const Case& c : cases) {
    ResetScene();
    game::TileScript* tile = nullptr;
    Build([&] {
      Plane floor = MakePlane("Floor", FloorRotation());
      tile = MakeTile(MakeGroup(floor), {0, 0, 0});
    });
    tile->SetMovingTypeAndActivate(c.type);
    const int t = static_cast<int>(c.type);
    EXPECT_EQ(tile->GetTileMovingType(), c.type);
    EXPECT_EQ(tile->tileTouchCollider->isUnmovable, c.unmovable) << t;
    EXPECT_FALSE(tile->tileBGScript->gameObject().activeSelf()) << t;
    ASSERT_TRUE(tile->tileOutlineScript) << t;
    engine::MeshRenderer* r = tile->tileOutlineScript->meshRenderer.get();
    EXPECT_EQ(r->enabled(), c.rendererOn) << t;
    // With the renderer off nothing is drawn, so the empty list given for STATIONARY_NO_BG is not
    // compared.
    if (c.rendererOn) {
      EXPECT_EQ(MaterialNames(r), c.materials) << t;
    }
    EXPECT_EQ(r->mesh != nullptr && r->mesh->name == "domino_circle", c.roundMesh) << t;
    if (c.roundMesh) {
      // Measured as an angle because a quaternion and its negation are the same rotation, and
      // because the result carries float error.
      EXPECT_LT(Quaternion::Angle(tile->tileOutlineScript->transform().localRotation(),
                                  Quaternion::Euler(-90, 0, 0)),
                0.1f)
          << t;
    }
  }
}

TEST_F(TileLookTest, DoubleJoinerTileShowsTheJoinerFace) {
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
    // The tile type is set before the moving type is applied, as the look is chosen in that call.
    // MOVABLE would otherwise give the plain SymbolBGMat face.
    tile->tileType = game::ETileType::DOUBLE_JOINER;
    tile->SetMovingTypeAndActivate(ETileMovingType::MOVABLE);  // as the level data store it
  });
  EXPECT_EQ(MaterialNames(tile->tileOutlineScript->meshRenderer.get()),
            (std::vector<std::string>{"Materials/SymbolBGOutlineMatBLACK",
                                      "Materials/SymbolBGMatJoiner"}));
}

TEST_F(TileLookTest, EditorHelperTwoLevelsBelowSetsTheTilesLook) {
  game::TileScript* tile = nullptr;
  game::TileMovingTypeScript* helper = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
    // The holder is the outline's parent, so the helper becomes the outline's sibling and has to
    // find its tile further up the hierarchy.
    engine::Transform* holder =
        tile->GetComponentInChildren<game::TileOutlineScript>()->transform().parent();
    helper = engine::GameObject::Create("MovingType", holder)
                 ->AddComponent<game::TileMovingTypeScript>();
  });
  helper->SetMovingTypeAndActivate(ETileMovingType::STATIONARY);
  EXPECT_EQ(helper->GetTileMovingType(), ETileMovingType::STATIONARY);
  EXPECT_TRUE(tile->tileTouchCollider->isUnmovable);
  EXPECT_EQ(MaterialNames(tile->tileOutlineScript->meshRenderer.get()),
            (std::vector<std::string>{"Materials/SymbolBGOutlineMatBLACK"}));
}

TEST_F(TileLookTest, CharacterRimColourTweensOnThisTileOnly) {
  game::TileScript* tile = nullptr;
  game::TileScript* other = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
    other = MakeTile(MakeGroup(floor), {1, 0, 0});
  });
  tile->SetMovingTypeAndActivate(ETileMovingType::MOVABLE);
  other->SetMovingTypeAndActivate(ETileMovingType::MOVABLE);
  const engine::Color gold{1, 0.8f, 0, 1};
  tile->tileOutlineScript->SetChwytakColorTo(gold);
  engine::Runtime::StepSeconds(0.25f);
  // Reads the material this renderer actually draws with. Both tiles have the same material names
  // in their shared slots, so the shared list could not show that only one tile changed colour.
  auto rim = [](game::TileScript* t) {
    return t->tileOutlineScript->meshRenderer->drawnMaterial(0)->GetColor("_MainColor");
  };
  EXPECT_NEAR(rim(tile).g, 0.8f, 1e-4f);
  EXPECT_NEAR(rim(other).g, 1.0f, 1e-4f);  // a missing colour reads white
}

class TileLookWithoutJoinerFaceTest : public TileLookTest {
 protected:
  // The path is chosen before the base SetUp, which does the registering; in the other order the
  // joiner material would be registered after all.
  void SetUp() override {
    missingPath = "Materials/SymbolBGMatJoiner";
    TileLookTest::SetUp();
  }
};

TEST_F(TileLookWithoutJoinerFaceTest, MissingMaterialKeepsWhatTheSlotHad) {
  game::TileScript* tile = nullptr;
  Build([&] {
    Plane floor = MakePlane("Floor", FloorRotation());
    tile = MakeTile(MakeGroup(floor), {0, 0, 0});
  });
  // Fills the face slot with a known material first. SetJoinerMaterial then fails to find its own,
  // and the slot must still hold the unmovable face instead of becoming empty.
  tile->SetMovingTypeAndActivate(ETileMovingType::UNMOVABLE);
  tile->tileOutlineScript->SetJoinerMaterial();
  EXPECT_EQ(MaterialNames(tile->tileOutlineScript->meshRenderer.get()),
            (std::vector<std::string>{"Materials/SymbolBGOutlineMatBLACK",
                                      "Materials/SymbolBGMatUnmovable"}));
}

}  // namespace
}  // namespace tilefold_test
