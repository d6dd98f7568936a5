#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using game::AudioConfig;

// Two boards on the top face of a block, seen by the oblique 3D camera. A click turns a group a
// quarter about its first tile; the second tile, right of it, would land on the cell above
// (row 0). On "Taken" that cell holds the group "Block"; on "Hole" there is no place there.
using RotatorBlockedTest = InputScenarioTest;

std::vector<std::pair<game::TileScript*, Vector3>> Positions(session::PlayHarness& play) {
  std::vector<std::pair<game::TileScript*, Vector3>> result;
  for (game::TileScript* tile : play.Tiles())
    result.emplace_back(tile, tile->transform().position());
  return result;
}

TEST_F(RotatorBlockedTest, ATurnOntoAnotherTileOrOffTheBoardIsRefused) {
  struct Case {
    const char* group;
    const char* why;
  };
  const Case cases[] = {
      {"Rot", "a rotator tile; the cell above is Block's"},
      {"Spin", "a rotable tile; the cell above has no place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Load("rotator_blocked");
    game::TileGroupScript* group = Group(c.group);
    const Quaternion startRotation = group->transform().rotation();
    const auto before = Positions(*play);

    play->ClickTile(Tile(c.group, 0));
    // Refused on the release: the action is closed at once, as after any plain release.
    EXPECT_FALSE(play->Manager()->isTileDrag);
    play->StepSeconds(0.3f);

    for (const auto& [tile, position] : before)
      ExpectAt(tile->transform().position(), position, tile->gameObject().name());
    EXPECT_NEAR(Quaternion::Angle(group->transform().rotation(), startRotation), 0, 0.01f);
    EXPECT_EQ(Played(AudioConfig::VIRRA_ROTATE), 0);
    EXPECT_TRUE(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f));
    ExpectBoardConsistent();

    // Called without the click, the refused turn still closes the action it was given.
    game::TileTouchCollider* collider = Tile(c.group, 0)->tileTouchCollider.get();
    ASSERT_NE(collider, nullptr);
    play->Manager()->SetIsTileDrag(true);
    group->RotateByRotator(collider);
    EXPECT_FALSE(play->Manager()->isTileDrag);
    play->StepSeconds(0.3f);
    EXPECT_NEAR(Quaternion::Angle(group->transform().rotation(), startRotation), 0, 0.01f);
    ExpectBoardConsistent();
  }
}

TEST_F(RotatorBlockedTest, OnceTheCellIsFreeTheTurnGoesAheadAndFourTurnsRestoreTheGroup) {
  Load("rotator_blocked");
  game::TileScript* block = Tile("Block");
  play->DragTile(block, {-1, 0, 0}, 8);
  play->StepSeconds(0.5f);
  ExpectAt(block->transform().position(), {0, 0, 0}, "Block one cell to the left");

  game::TileGroupScript* group = Group("Rot");
  game::TileScript* rotator = Tile("Rot", 0);
  game::TileScript* other = Tile("Rot", 1);
  const Quaternion startRotation = group->transform().rotation();
  const Vector3 afterClick[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, -2}, {2, 0, -1}};
  audio->played.clear();
  for (int click = 0; click < 4; ++click) {
    SCOPED_TRACE(click);
    play->ClickTile(rotator);
    EXPECT_TRUE(play->Manager()->isTileDrag) << "the action stays open while the group turns";
    play->StepSeconds(0.25f);
    EXPECT_FALSE(play->Manager()->isTileDrag);
    ExpectAt(other->transform().position(), afterClick[click]);
    ExpectAt(rotator->transform().position(), {1, 0, -1});
    EXPECT_NEAR(Quaternion::Angle(group->transform().rotation(), startRotation),
                click == 1 ? 180.0f : (click == 3 ? 0.0f : 90.0f), 0.05f);
  }
  EXPECT_EQ(Played(AudioConfig::VIRRA_ROTATE), 4);
}

}  // namespace
}  // namespace tilefold_test
