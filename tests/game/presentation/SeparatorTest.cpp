// Separators join the neighbouring tiles of a group into one body, in the face colour of
// their mobility, and go wherever the group goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/presentation/SeparatorScript.h"
#include "tests/TestData.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::ETileMovingType;
using game::SeparatorScript;

class SeparatorTest : public InputScenarioTest {
 protected:
  // The base fixture is set up first, then the level that the tests below share is loaded over it.
  void SetUp() override {
    InputScenarioTest::SetUp();
    // A lone symbol keeps the level from finishing.
    LoadFile(tests::DataPath() + "/levels/separators.json");
  }
  // Searches below the group's own object, so separators of other groups do not appear; a group
  // without any gives an empty vector.
  std::vector<SeparatorScript*> Of(const std::string& group) {
    return Group(group)->GetComponentsInChildren<SeparatorScript>(true);
  }
  // Follows separatorBG without a check, so it must be set before this is called.
  static engine::MeshRenderer* Bg(SeparatorScript* s) {
    return s->separatorBG->GetComponent<engine::MeshRenderer>();
  }
};

TEST_F(SeparatorTest, NeighboursOfOneMobilityAreJoinedInItsColour) {
  struct Case {
    const char* group;
    size_t separators;
    // Whether the renderers are on. The plate's separator exists and has its material, but is not
    // drawn.
    bool shown;
    const char* material;
  };
  for (const Case& c : {Case{"Bar", 1, true, "Materials/SymbolBGMat"},
                        Case{"Fixed", 1, true, "Materials/SymbolBGMatUnmovable"},
                        // A stationary plate has no body to join.
                        Case{"Plate", 1, false, "Materials/SymbolBGMatStationary"},
                        Case{"Mixed", 0, false, ""}, Case{"Diagonal", 0, false, ""}}) {
    SCOPED_TRACE(c.group);
    const std::vector<SeparatorScript*> found = Of(c.group);
    ASSERT_EQ(found.size(), c.separators);
    // Tiles of mixed mobility and tiles that touch only at a corner get no separator, so there is
    // no first element to look at.
    if (found.empty()) continue;
    SeparatorScript* s = found[0];
    ASSERT_TRUE(s->separatorBG);
    ASSERT_EQ(s->separatorOutlines.size(), 1u);
    EXPECT_EQ(Bg(s)->enabled(), c.shown);
    // Body and outline must be switched together, or an outline would be left standing around
    // nothing.
    EXPECT_EQ(s->separatorOutlines[0]->GetComponent<engine::MeshRenderer>()->enabled(), c.shown);
    // Compares identity, not looks: the separator must use the shared material that loading by
    // name gives.
    EXPECT_EQ(Bg(s)->sharedMaterials[0], engine::Resources::LoadMaterial(c.material));
  }
}

TEST_F(SeparatorTest, OnlyTheThreeBodiedMobilitiesChangeItsLook) {
  // `at` throws when the group has no separator, which fails the test instead of reading past the
  // end.
  SeparatorScript* s = Of("Bar").at(0);
  engine::Material* movable = Bg(s)->sharedMaterials[0];
  for (ETileMovingType other :
       {ETileMovingType::STATIONARY_NO_BG, ETileMovingType::UNMOVABLE_ROTABLE,
        ETileMovingType::MOVABLE_ROTABLE}) {
    // The calls follow each other without a reset, so the first look must survive the whole row.
    // Even the type without a background leaves the body shown.
    s->SetMovingTypeTo(other);
    EXPECT_EQ(Bg(s)->sharedMaterials[0], movable);
    EXPECT_TRUE(Bg(s)->enabled());
  }
  // The counter-check: a mobility with a body of its own still changes the material, so the calls
  // above were not ignored for some other reason.
  s->SetMovingTypeTo(ETileMovingType::UNMOVABLE);
  EXPECT_EQ(Bg(s)->sharedMaterials[0],
            engine::Resources::LoadMaterial("Materials/SymbolBGMatUnmovable"));
}

// A move sideways: the separator rides along with its tiles.
TEST_F(SeparatorTest, TheSeparatorStaysBetweenItsTilesAsTheGroupMoves) {
  // Taken before the move, since they are followed to wherever the group ends up.
  game::TileScript* a = Tile("Bar", 0);
  game::TileScript* b = Tile("Bar", 1);
  std::string error;
  ASSERT_TRUE(play->session().Apply(session::Move::Drag("Bar", "+x"), &error)) << error;
  // Gives the drag time to finish, so that the positions below are those of a group at rest.
  play->StepSeconds(1);
  ExpectAt(a->transform().position(), Place("Top", 1, 0)->transform().position(), "moved");
  SeparatorScript* s = Of("Bar").at(0);
  ExpectAt(s->transform().position(),
           (a->transform().position() + b->transform().position()) * 0.5f, "midway");
  // For neighbours one unit apart the product with a unit vector is 1 or -1 only when both lie on
  // one line. The sign is dropped because the separator may face either tile.
  EXPECT_NEAR(std::fabs(Vector3::Dot(s->transform().right(),
                                     b->transform().position() - a->transform().position())),
              1, 1e-3f)
      << "across the gap";
}

}  // namespace
}  // namespace tilefold_test
