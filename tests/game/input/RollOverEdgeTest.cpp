// A group dragged off the edge of a face rolls over that edge onto the face of the block that
// meets it there, and the drag the other way rolls it back. The block: cubes centred on whole
// numbers, x 0..2, y 0..-2, z 0..-2; the top face at y = 0.5, the right at x = 2.5, the front
// at z = -2.5, each 3 x 3 cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/AudioConfig.h"
#include "game/core/Enums.h"
#include "game/input/TileGroupGhost.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::AudioConfig;
using game::EDirection;

const Vector3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// The block with the groups given (JSON objects, comma separated; every tile MOVABLE unless
// said otherwise); a lone symbol far away keeps the level from finishing.
std::string BlockLevel(const std::string& groups,
                       const std::string& rightPlaces = R"("...", "...", "...")") {
  return R"({"name": "block", "flags": {"is3D": true}, "camera": {"orthographicSize": 1.582},
    "boards": [
      {"name": "Top", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "places": ["...", "...", "..."]},
      {"name": "Right", "position": [2.5, 0, -2], "rotation": [0, -90, 0], "places": [)" +
         rightPlaces + R"(]},
      {"name": "Front", "position": [0, 0, -2.5], "rotation": [0, 0, 0], "places": ["...", "...", "..."]},
      {"name": "Keep", "position": [50, 50, 50], "rotation": [90, 0, 0], "places": ["."]}],
    "groups": [)" +
         groups + R"(, {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
      "tileMovingType": "STATIONARY", "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]}]})";
}

// A group of plain tiles on `board`, at these cells ("col, row; col, row").
std::string GroupJson(const std::string& name, const std::string& board, const std::string& cells,
                      const std::string& mobility = "MOVABLE") {
  std::string tiles;
  for (size_t at = 0; at < cells.size();) {
    const size_t end = cells.find(';', at);
    const std::string cell = cells.substr(at, end == std::string::npos ? end : end - at);
    if (!tiles.empty()) tiles += ", ";
    tiles += R"({"cell": [)" + cell + R"(], "tileMovingType": ")" + mobility + R"("})";
    at = end == std::string::npos ? cells.size() : end + 1;
  }
  return R"({"name": ")" + name + R"(", "board": ")" + board + R"(", "tiles": [)" + tiles + "]}";
}

std::string BoardOf(const game::TileScript* tile) {
  return tile->TileGroupParent->transform().parent()->parent()->gameObject().name();
}

EDirection FacingOfBoard(const std::string& board) {
  return board == "Top"     ? EDirection::Y_FRONT
         : board == "Right" ? EDirection::X_FRONT
                            : EDirection::Z_FRONT;
}

class RollOverEdgeTest : public InputScenarioTest {
 protected:
  // Press on the group's first tile, drag it along a world axis by 1.2 cells, let the move end.
  void DragGroup(const std::string& group, Vector3 direction) {
    const Vector3 start = Tile(group)->transform().position();
    PressOn(start);
    PointerTo(start);
    PointerTo(start + direction * 1.2f);
    play->StepSeconds(0.4f);
    Release();
    play->Step(2);
  }

  void ExpectTilesAt(const std::string& group, const std::vector<Vector3>& at,
                     const std::string& board, const std::string& what) {
    for (size_t i = 0; i < at.size(); ++i) {
      SCOPED_TRACE(what + ", tile " + std::to_string(i));
      game::TileScript* tile = Tile(group, static_cast<int>(i));
      ExpectAt(tile->transform().position(), at[i]);
      game::MovePlaceTile* under = tile->GetMoveTileUnder();
      ASSERT_TRUE(under);
      ExpectAt(under->transform().position(), at[i], "on the place under it");
      EXPECT_EQ(BoardOf(tile), board);
      EXPECT_EQ(tile->facingDirection, FacingOfBoard(board));
    }
  }
};

// Every edge of the block, both ways: the drag off the edge, then the drag back.
TEST_F(RollOverEdgeTest, AGroupRollsOverEveryEdgeAndBackForEveryShapeThatFits) {
  struct Case {
    const char* what;
    std::string board;
    std::string cells;
    Vector3 drag;
    std::vector<Vector3> before;
    std::string to;
    std::vector<Vector3> after;  // the front row lands deepest
    Vector3 back;
  };
  const Case cases[] = {
      {"top to right", "Top", "2, 1", kX, {{2, 0.5f, -1}}, "Right", {{2.5f, 0, -1}}, kY},
      {"top to front", "Top", "1, 2", -kZ, {{1, 0.5f, -2}}, "Front", {{1, 0, -2.5f}}, kY},
      {"right to front", "Right", "0, 1", -kZ, {{2.5f, -1, -2}}, "Front", {{2, -1, -2.5f}}, kX},
      {"a pair across the edge",
       "Top",
       "1, 1; 2, 1",
       kX,
       {{1, 0.5f, -1}, {2, 0.5f, -1}},
       "Right",
       {{2.5f, 0, -1}, {2.5f, -1, -1}},
       kY},
      {"a pair along the edge",
       "Top",
       "2, 0; 2, 1",
       kX,
       {{2, 0.5f, 0}, {2, 0.5f, -1}},
       "Right",
       {{2.5f, 0, 0}, {2.5f, 0, -1}},
       kY},
      {"a square",
       "Top",
       "1, 1; 2, 1; 1, 2; 2, 2",
       -kZ,
       {{1, 0.5f, -1}, {2, 0.5f, -1}, {1, 0.5f, -2}, {2, 0.5f, -2}},
       "Front",
       {{1, 0, -2.5f}, {2, 0, -2.5f}, {1, -1, -2.5f}, {2, -1, -2.5f}},
       kY},
      {"an L",
       "Top",
       "1, 0; 2, 0; 2, 1",
       kX,
       {{1, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.5f, -1}},
       "Right",
       {{2.5f, 0, 0}, {2.5f, -1, 0}, {2.5f, -1, -1}},
       kY},
      {"a pair up the front, over the top's front edge",
       "Front",
       "1, 1; 1, 0",
       kY,
       {{1, -1, -2.5f}, {1, 0, -2.5f}},
       "Top",
       {{1, 0.5f, -2}, {1, 0.5f, -1}},
       -kZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(BlockLevel(GroupJson("G", c.board, c.cells)));
    ExpectTilesAt("G", c.before, c.board, "before");

    DragGroup("G", c.drag);
    ExpectTilesAt("G", c.after, c.to, "rolled");
    EXPECT_EQ(Group("G")->transform().parent(),
              engine::GameObject::Find(c.to)->transform().Find("Tiles"));
    EXPECT_TRUE(PlayedWith(AudioConfig::ROTATE, 1, 0.5f));
    ExpectBoardConsistent();

    audio->played.clear();
    DragGroup("G", c.back);
    ExpectTilesAt("G", c.before, c.board, "rolled back");
    EXPECT_TRUE(PlayedWith(AudioConfig::ROTATE, 1, 0.5f));
    ExpectBoardConsistent();
  }
}

// While the roll turns, the group swings round the edge: halfway, every tile stands off both
// faces' planes, no nearer to the block's axis than where it started.
TEST_F(RollOverEdgeTest, TheRollTurnsTheGroupRoundTheEdge) {
  LoadText(BlockLevel(GroupJson("G", "Top", "2, 1")));
  game::TileScript* tile = Tile("G");
  const Vector3 start = tile->transform().position();
  const Vector3 axis{2, 0, -1};  // the centre of the cube under the tile
  PressOn(start);
  PointerTo(start);
  PointerTo(start + kX * 1.2f);
  play->Step(6);  // about halfway through the 0.21 s turn
  const Vector3 mid = tile->transform().position();
  EXPECT_GT(mid.x, 2.05f);
  EXPECT_GT(mid.y, 0.05f);
  EXPECT_NEAR(Vector3::Distance(mid, axis), 0.5f, 1e-3f) << "on the circle about the cube's centre";
  play->StepSeconds(0.4f);
  Release();
  play->Step(2);
  ExpectAt(tile->transform().position(), {2.5f, 0, -1});
}

// The right face here has one row: the pair across the edge would need two; the tile on the
// right face takes the place the lone tile would land on.
TEST_F(RollOverEdgeTest, ARollIsRefusedWhenTheNextFaceHasNoRoomForTheGroup) {
  struct Case {
    const char* what;
    std::string groups;
    std::string rightPlaces;
    std::vector<Vector3> at;
  };
  const Case cases[] = {
      {"a place missing",
       GroupJson("G", "Top", "1, 1; 2, 1"),
       R"("...")",
       {{1, 0.5f, -1}, {2, 0.5f, -1}}},
      {"a place taken",
       GroupJson("G", "Top", "2, 1") + ", " + GroupJson("Block", "Right", "1, 0", "STATIONARY"),
       R"("...", "...", "...")",
       {{2, 0.5f, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(BlockLevel(c.groups, c.rightPlaces));
    DragGroup("G", kX);
    ExpectTilesAt("G", c.at, "Top", "stays");
    EXPECT_EQ(Played(AudioConfig::ROTATE), 0);
    EXPECT_EQ(Played(AudioConfig::MOVE_1_SIDE), 0);
    for (game::MovePlaceTile* place : play->Places()) EXPECT_FALSE(place->rotationGhostGroup);
    EXPECT_FALSE(play->Manager()->isTileDrag);
    ExpectBoardConsistent();
  }
}

// Ghosts of rolls are made only toward an edge where another face meets this one.
TEST_F(RollOverEdgeTest, APressPlansARollOnlyWhereAFaceLiesBeyondTheEdge) {
  struct Case {
    const char* what;
    std::string board;
    std::string cells;
    size_t ghosts;
  };
  const Case cases[] = {
      {"the top's back edge: nothing beyond", "Top", "1, 0", 0},
      {"the top's left edge: nothing beyond", "Top", "0, 1", 0},
      {"the front's bottom edge: nothing beyond", "Front", "1, 2", 0},
      {"the top's right edge", "Top", "2, 1", 1},
      {"the top's corner by the right and the front", "Top", "2, 2", 2},
      {"the right face's top and front edges", "Right", "0, 0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(BlockLevel(GroupJson("G", c.board, c.cells)));
    PressOn(Tile("G")->transform().position());
    EXPECT_EQ(Group("G")->tileGroupGhostsNew.size(), c.ghosts);
    size_t targets = 0;
    for (game::MovePlaceTile* place : play->Places())
      if (place->rotationGhostGroup) ++targets;
    EXPECT_EQ(targets, c.ghosts) << "each ghost marks its landing place";
    Release();
    play->Step(2);
    EXPECT_TRUE(Group("G")->tileGroupGhostsNew.empty());
  }
}

int GhostObjectsInScene() {
  int count = 0;
  engine::GameObject::VisitAll(true, [&](const engine::GameObject& g) {
    if (g.GetComponent<game::TileGroupGhost>()) ++count;
    return true;
  });
  return count;
}

// G stands at the top's right edge (a roll planned, so a ghost while pressed); O, another
// group, stands on its left. Every way a press ends takes its ghosts with it.
TEST_F(RollOverEdgeTest, APressLeavesNoGhostHoweverItEnds) {
  const std::string button =
      R"({"name": "G", "board": "Top", "tiles": [{"cell": [2, 1], "featureType": "PLANE_ROTATOR_BUTTON"}]})";
  struct Case {
    const char* what;
    std::string g;
    std::string extra;  // more groups
    Vector3 drag;       // zero: a click
  };
  const Case cases[] = {
      {"a click", GroupJson("G", "Top", "2, 1"), "", {}},
      {"a roll", GroupJson("G", "Top", "2, 1"), "", kX},
      {"a roll refused: its landing place is taken", GroupJson("G", "Top", "2, 1"),
       ", " + GroupJson("Block", "Right", "1, 0", "STATIONARY"), kX},
      {"a drag into another group", GroupJson("G", "Top", "2, 1"), "", -kX},
      {"a click on a plane button, which turns the board", button, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(BlockLevel(c.g + ", " + GroupJson("O", "Top", "1, 1") + c.extra));
    const Vector3 start = Tile("G")->transform().position();
    PressOn(start);
    EXPECT_EQ(GhostObjectsInScene(), 1) << "the roll's ghost, while pressed";
    PointerTo(start);
    PointerTo(start + c.drag * 1.2f);
    play->StepSeconds(0.4f);
    Release();
    for (int i = 0; i < 120 && content::BoardInMotion(); ++i) play->Step();
    EXPECT_EQ(GhostObjectsInScene(), 0);
    for (const char* group : {"G", "O"}) EXPECT_TRUE(Group(group)->tileGroupGhostsNew.empty());
    ExpectBoardConsistent();
  }
}

// Found by random play on the turntable level, a flat board with no face beyond its edges:
// the button dragged to the board's edge and clicked there.
TEST_F(RollOverEdgeTest, TheTurntableLevelsButtonClickedAtTheEdgeLeavesNoGhost) {
  ASSERT_TRUE(play->LoadLevel("9x").ok());
  ASSERT_TRUE(play->WaitUntilPlayable());
  game::TileScript* button = Tile("Button");
  DragGroup("Button", kX);
  ExpectAt(button->transform().position(), {2, 0, -1}, "at the turntable's edge");
  EXPECT_EQ(GhostObjectsInScene(), 0);
  play->ClickTile(button);
  for (int i = 0; i < 120 && content::BoardInMotion(); ++i) play->Step();
  EXPECT_EQ(GhostObjectsInScene(), 0);
  ExpectBoardConsistent();
}

// Once rolled, the group is dragged as a group of the side face, from where the pointer is
// then: the pointer lying far past the edge does not carry it along the side face, and the
// held pointer going down that face moves it down.
TEST_F(RollOverEdgeTest, AfterARollTheHeldDragIsReadAfreshOnTheSideFace) {
  LoadText(BlockLevel(GroupJson("G", "Top", "2, 0; 2, 1")));
  game::TileScript* first = Tile("G", 0);
  const Vector3 start = first->transform().position();
  const Vector3 farPastTheEdge = start + kX * 2.4f;
  PressOn(start);
  PointerTo(start);
  PointerTo(farPastTheEdge);
  play->StepSeconds(0.5f);
  ExpectAt(first->transform().position(), {2.5f, 0, 0}, "rolled, and no farther");
  EXPECT_EQ(first->facingDirection, EDirection::X_FRONT) << "read as a side-face tile mid-drag";

  PointerTo(farPastTheEdge - kY * 0.5f);
  play->StepSeconds(0.5f);
  Release();
  play->Step(2);
  ExpectTilesAt("G", {{2.5f, -1, 0}, {2.5f, -1, -1}}, "Right", "one place down the side face");
}

}  // namespace
}  // namespace tilefold_test
