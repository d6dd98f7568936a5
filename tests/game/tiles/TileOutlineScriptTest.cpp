#include <gtest/gtest.h>

#include "engine/Deform.h"
#include "engine/Resources.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "tests/game/tiles/TileSceneFixture.h"

namespace tilefold_test {
namespace {

using game::ETileMovingType;

class TileOutlineTest : public TileSceneTest {
 protected:
  void SetUp() override {
    TileSceneTest::SetUp();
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
  const Case cases[] = {
      {"plain tile", false, false, true, ETileMovingType::MOVABLE, true, false},
      {"ice level", false, true, true, ETileMovingType::UNMOVABLE, true, true},
      {"no mesh", false, true, false, ETileMovingType::MOVABLE, false, true},
      {"no background", false, true, true, ETileMovingType::STATIONARY_NO_BG, false, true},
      {"icon scene", true, true, true, ETileMovingType::MOVABLE, false, false},
  };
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
      if (c.withMesh) outline->GetComponent<engine::MeshRenderer>()->mesh = &mesh;
    });
    engine::GameObject& o = outline->gameObject();
    const bool hasAll =
        o.GetComponent<engine::ModifierHost>() && o.GetComponent<engine::RippleModifier>() &&
        o.GetComponent<engine::StretchModifier>() && o.GetComponent<engine::BendModifier>() &&
        o.GetComponent<engine::MeltModifier>();
    EXPECT_EQ(hasAll, c.modifiers) << c.what;
    EXPECT_EQ(o.GetComponent<engine::RippleModifier>() != nullptr, c.modifiers) << c.what;
    engine::Transform* trail = outline->transform().Find("IceTrail");
    EXPECT_EQ(trail != nullptr, c.trail) << c.what;
    if (trail) ExpectNear(trail->localPosition(), {0, 0, 0}, c.what);
    EXPECT_NE(outline->tileParent.get(), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace tilefold_test
