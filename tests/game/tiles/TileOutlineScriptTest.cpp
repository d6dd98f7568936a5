/*
 * Checks what a tile's outline is equipped with when its scene is created: the deformation
 * modifiers with their animator, and the ice trail. The inputs are the level flags, the tile's
 * type and feature, whether the renderer has a mesh, and the device quality. All of these are set
 * inside the build scope, because the outline makes its choice from them as the scene comes to
 * life. The tests then look at the components that are present, their order and their initial
 * settings.
 */
#include <gtest/gtest.h>

#include "engine/Deform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/QualityManager.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileTwistTest.h"
#include "tests/game/tiles/TileSceneFixture.h"

namespace tilefold_test {
namespace {

using game::EFeatureType;
using game::ETileMovingType;
using Level = game::QualityManager::EDeviceLevel;

class TileOutlineTest : public TileSceneTest {
 protected:
  void SetUp() override {
    TileSceneTest::SetUp();
    // Stands in for the real prefab with an empty object, whose name is what the tests search for.
    // It is registered once here and still serves after the ResetScene of each case.
    engine::Resources::RegisterTemplate("Prefabs/IceTrail", [](engine::Transform* parent) {
      return engine::GameObject::Create("IceTrail", parent);
    });
  }
};

TEST_F(TileOutlineTest, CreationEquipsDeformationAndIceTrailByLevelAndTile) {
  struct Case {
    const char* what;
    bool iconScene;
    bool iceLevel;
    bool withMesh;
    ETileMovingType type;
    bool modifiers;
    bool trail;
  };
  // The two outcomes are independent. A missing mesh or a tile without background costs the
  // modifiers but not the trail, a plain level costs only the trail, and an icon scene rules out
  // both even though its ice flag is set. An unmovable tile still deforms.
  const Case cases[] = {
      {"plain tile", false, false, true, ETileMovingType::MOVABLE, true, false},
      {"ice level", false, true, true, ETileMovingType::UNMOVABLE, true, true},
      {"no mesh", false, true, false, ETileMovingType::MOVABLE, false, true},
      {"no background", false, true, true, ETileMovingType::STATIONARY_NO_BG, false, true},
      {"icon scene", true, true, true, ETileMovingType::MOVABLE, false, false},
  };
  // An empty mesh is enough, since only its presence matters. It lives outside the loop so that it
  // outlasts each case's scene.
  engine::Mesh mesh;
  for (const Case& c : cases) {
    ResetScene();
    game::TileOutlineScript* outline = nullptr;
    Build([&] {
      auto* manager =
          engine::GameObject::Create("Manager")->AddComponent<game::GameManagerScript>();
      manager->isIconScene = c.iconScene;
      manager->isIceLevel = c.iceLevel;
      Plane floor = MakePlane("Floor", FloorRotation());
      game::TileScript* tile = MakeTile(MakeGroup(floor), {0, 0, 0}, c.type);
      outline = tile->GetComponentInChildren<game::TileOutlineScript>();
      // The renderer exists only after MakeTile, yet the mesh still counts because the build scope
      // is open until the lambda returns.
      if (c.withMesh) outline->GetComponent<engine::MeshRenderer>()->mesh = &mesh;
    });
    engine::GameObject& o = outline->gameObject();
    const bool hasAll =
        o.GetComponent<engine::ModifierHost>() && o.GetComponent<engine::RippleModifier>() &&
        o.GetComponent<engine::StretchModifier>() && o.GetComponent<engine::BendModifier>() &&
        o.GetComponent<engine::MeltModifier>();
    EXPECT_EQ(hasAll, c.modifiers) << c.what;
    // When hasAll is false, some modifiers might still be there. Looking at the ripple by itself
    // catches an outline that was equipped halfway.
    EXPECT_EQ(o.GetComponent<engine::RippleModifier>() != nullptr, c.modifiers) << c.what;
    engine::Transform* trail = outline->transform().Find("IceTrail");
    EXPECT_EQ(trail != nullptr, c.trail) << c.what;
    if (trail) ExpectNear(trail->localPosition(), {0, 0, 0}, c.what);
    // The link to the tile is needed in every case, including those where nothing was added.
    EXPECT_NE(outline->tileParent.get(), nullptr) << c.what;
  }
}

// A slow device deforms only the gripping character, unless it runs in high quality; without
// a quality manager every outline with a mesh keeps its modifiers.
TEST_F(TileOutlineTest, TheDeviceQualityKeepsOrDropsTheDeformation) {
  // The manager classifies the device from the measured frame rates as it wakes, and the
  // battery saver (0 off, 1 on) decides the quality.
  struct Case {
    const char* what;
    bool manager;
    int minFps, maxFps, saver;
    bool keepsTile, keepsCharacter;
  };
  // The character keeps its body in every row. A plain tile under a manager keeps it only with the
  // saver off and fast enough rates: 33 to 40 passes, while 24 to 30 with the same saver setting
  // does not. In the first row the rates and the saver are never written, as there is no manager
  // to read them.
  const Case cases[] = {
      {"no quality manager", false, 0, 0, 1, true, true},
      {"low end", true, 15, 20, 1, false, true},
      {"low end in high quality", true, 24, 30, 0, false, true},
      {"mid end", true, 28, 34, 1, false, true},
      {"mid end in high quality", true, 33, 40, 0, true, true},
      {"high end", true, 40, 50, 1, false, true},
      {"high end in high quality", true, 55, 60, 0, true, true},
      {"high end with the battery saver on", true, 55, 60, 1, false, true},
  };
  engine::Mesh mesh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScene();
    game::TileScript* tiles[2] = {};
    Build([&] {
      if (c.manager) {
        // The preferences have to be stored before the manager wakes, since it classifies the
        // device from them at that moment.
        engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
        prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MIN, c.minFps);
        prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MAX, c.maxFps);
        prefs.SetInt(game::PrefsConfig::BATTERY_SAVE_STATE, c.saver);
        engine::GameObject::Create("Quality")->AddComponent<game::QualityManager>();
      }
      Plane floor = MakePlane("Floor", FloorRotation());
      for (int i = 0; i < 2; ++i) {
        tiles[i] =
            MakeTile(MakeGroup(floor), {static_cast<float>(i), 0, 0}, ETileMovingType::MOVABLE);
        // Set while the scope is open, so that the outline already sees a character when it
        // decides.
        if (i == 1) tiles[i]->SetFeatureType(EFeatureType::CHARACTER);
        tiles[i]
            ->GetComponentInChildren<game::TileOutlineScript>()
            ->GetComponent<engine::MeshRenderer>()
            ->mesh = &mesh;
      }
    });
    const bool expected[2] = {c.keepsTile, c.keepsCharacter};
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& o =
          tiles[i]->GetComponentInChildren<game::TileOutlineScript>()->gameObject();
      const bool all =
          o.GetComponent<engine::ModifierHost>() && o.GetComponent<engine::RippleModifier>() &&
          o.GetComponent<engine::StretchModifier>() && o.GetComponent<engine::BendModifier>() &&
          o.GetComponent<game::TileTwistTest>() && o.GetComponent<engine::MeltModifier>();
      // Both results are needed. Where the body is kept, "all" proves that the set is complete;
      // where it is dropped, "any" proves that not a single part stayed behind, which "all" being
      // false would not show.
      const bool any =
          o.GetComponent<engine::ModifierHost>() || o.GetComponent<engine::RippleModifier>() ||
          o.GetComponent<engine::StretchModifier>() || o.GetComponent<engine::BendModifier>() ||
          o.GetComponent<game::TileTwistTest>() || o.GetComponent<engine::MeltModifier>();
      EXPECT_EQ(all, expected[i]) << (i ? "character" : "tile");
      EXPECT_EQ(any, expected[i]) << (i ? "character" : "tile") << ": dropped whole";
    }
  }
  // A device level the rule does not know keeps them, as having no manager does.
  ResetScene();
  // No outline is needed here, as the rule is a static function that can be asked directly. The
  // level is overwritten after the component is added, so 7 replaces whatever the manager had. The
  // feature is NONE because a character would be kept on any level in the table and prove nothing.
  auto* unknown = engine::GameObject::Create("Quality")->AddComponent<game::QualityManager>();
  unknown->deviceLevel = static_cast<Level>(7);
  EXPECT_TRUE(game::TileOutlineScript::KeepsDeformation(unknown, EFeatureType::NONE));
}

// The modifiers in the order the renderer applies them, set up as the body's animation needs.
TEST_F(TileOutlineTest, TheModifiersComeInOrderWithTheirFrames) {
  engine::Mesh mesh;
  game::TileOutlineScript* outline = nullptr;
  // There is no quality manager in this scene, so the modifiers are kept whatever the device.
  Build([&] {
    game::TileScript* tile = MakeTile(MakeGroup(MakePlane("Floor", FloorRotation())), {0, 0, 0},
                                      ETileMovingType::MOVABLE);
    outline = tile->GetComponentInChildren<game::TileOutlineScript>();
    outline->GetComponent<engine::MeshRenderer>()->mesh = &mesh;
  });
  // The component list is read in the order of attachment, and types of no interest, such as the
  // renderer, are passed over. The checks are separate ifs, so a duplicate or a component matching
  // two types would lengthen the list and fail the comparison.
  std::vector<std::string> order;
  for (const auto& c : outline->gameObject().components()) {
    if (dynamic_cast<engine::ModifierHost*>(c.get())) order.push_back("host");
    if (dynamic_cast<engine::RippleModifier*>(c.get())) order.push_back("ripple");
    if (dynamic_cast<engine::StretchModifier*>(c.get())) order.push_back("stretch");
    if (dynamic_cast<engine::BendModifier*>(c.get())) order.push_back("bend");
    if (dynamic_cast<game::TileTwistTest*>(c.get())) order.push_back("animator");
    if (dynamic_cast<engine::MeltModifier*>(c.get())) order.push_back("melt");
  }
  // The animator belongs between bend and melt; attaching it elsewhere changes this list even if
  // all the parts are present.
  EXPECT_EQ(order,
            (std::vector<std::string>{"host", "ripple", "stretch", "bend", "animator", "melt"}));
  auto* ripple = outline->GetComponent<engine::RippleModifier>();
  ExpectNear(ripple->frameScale, {1, 0.3f, 1}, "ripple frame");
  // This is the wave of a tile alone in its group. Tiles of a larger group get a longer one, 5.83
  // for a pair.
  EXPECT_EQ(ripple->wave, 1.0f);
  auto* bend = outline->GetComponent<engine::BendModifier>();
  ExpectNear(bend->frameRotation, {0, 90, 0}, "bend frame");
  EXPECT_TRUE(bend->useLimits && bend->regionFrom == -1 && bend->regionTo == 1);
  auto* melt = outline->GetComponent<engine::MeltModifier>();
  EXPECT_TRUE(melt->flipAxis);
  EXPECT_EQ(melt->axis, 1);
  auto* stretch = outline->GetComponent<engine::StretchModifier>();
  // Comparing floats exactly works here because the limits are stored constants, with no
  // arithmetic that could round them.
  EXPECT_TRUE(stretch->useLimits && stretch->regionFrom == -0.6f && stretch->regionTo == 1.38f);
}

}  // namespace
}  // namespace tilefold_test
