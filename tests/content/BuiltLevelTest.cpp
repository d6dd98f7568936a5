// What a level file becomes on screen and in play: the looks the tiles end with (ice trails,
// round rotable bodies, marks on the faces) and the solid blockers of the boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "content/LevelLoader.h"
#include "content/MeshBuilder.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace {

using engine::Vector3;

std::string Fixture(const std::string& name) {
  return tests::DataPath() + "/levels/" + name + ".json";
}

// A file that can't be opened gives an empty string. The cases that edit the text then find
// nothing, and replace or insert throws std::out_of_range at npos.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BuiltLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { play = std::make_unique<session::PlayHarness>(); }

  // Each waits until the level has flown in and can be played.
  void Load(const std::string& fixture) {
    const content::LoadResult r = play->LoadLevelFile(Fixture(fixture));
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
  }
  // The cases call this several times on one harness. A failed ASSERT in here returns to the
  // caller, which goes on, so callers check what they fetch afterwards.
  void LoadText(const std::string& text) {
    const content::LoadResult r = play->LoadLevelText(text);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
  }
  // Gives null for an unknown group as well as for one without tiles; callers assert on it before
  // use.
  game::TileScript* Tile(const std::string& group) {
    game::TileGroupScript* g = play->GroupNamed(group);
    return g && !g->Tiles.empty() ? g->Tiles.front().get() : nullptr;
  }
  static game::TileOutlineScript* Outline(game::TileScript* tile) {
    return tile->GetComponentInChildren<game::TileOutlineScript>(true);
  }

  std::unique_ptr<session::PlayHarness> play;
};

TEST_F(BuiltLevelTest, OnAnIceLevelEveryTileOutlineCarriesAnIceTrail) {
  // The two flags are separate because an icon scene counts as an ice level and still gets no
  // trails.
  struct Case {
    const char* what;
    std::string text;
    bool iceLevel;
    bool trails;
  };
  // The four levels come from this one fixture by text edits, so they differ in nothing but the
  // ice and the flag. The edits depend on the fixture's exact spelling and spacing.
  const std::string iceOnLaterBoard = ReadFile(Fixture("fix_ice_trail"));
  std::string noIce = iceOnLaterBoard;
  // The 4 characters are the two cells with their quotes. Just the first match is replaced.
  noIce.replace(noIce.find("\".i\""), 4, "\"..\"");
  std::string iceOnOwnBoard = noIce;
  // The 10 characters are two quoted rows of 4 plus the comma and space between them. The first
  // such pair gets ice in the last cell of its second row. Starting from noIce leaves this as the
  // ice the edits put in.
  iceOnOwnBoard.replace(iceOnOwnBoard.find("\"..\", \"..\""), 10, "\"..\", \".i\"");
  std::string iconScene = iceOnLaterBoard;
  // Goes in before the "boards" key and ends with a comma, so the text stays valid JSON.
  iconScene.insert(iconScene.find("\"boards\""), "\"flags\": { \"isIconScene\": true },\n  ");
  const Case cases[] = {
      {"ice on the tiles' own board", iceOnOwnBoard, true, true},
      {"ice only on a later board", iceOnLaterBoard, true, true},
      {"no ice", noIce, false, false},
      {"ice on an icon scene", iconScene, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(c.text);
    // Also makes sure that the loop below has tiles to look at; over an empty list it would pass
    // without checking anything.
    ASSERT_EQ(play->Tiles().size(), 3u);
    EXPECT_EQ(play->Manager()->isIceLevel, c.iceLevel);
    for (game::TileScript* t : play->Tiles()) {
      game::TileOutlineScript* outline = Outline(t);
      ASSERT_NE(outline, nullptr);
      EXPECT_EQ(outline->transform().Find("IceTrail") != nullptr, c.trails)
          << t->TileGroupParent->gameObject().name() << "/" << t->gameObject().name();
    }
  }
}

TEST_F(BuiltLevelTest, RotableTilesEndWithTheRoundBodyWhateverTheirShape) {
  Load("fix_rotable");
  struct Case {
    const char* group;
    const char* mesh;
  };
  const Case cases[] = {
      {"Square", "Models/domino_solid_complex_2"},
      {"SquareDouble", "Models/domino_solid_complex_double"},
      {"RoundMovable", "Models/domino_circle"},
      {"RoundDouble", "Models/domino_circle"},
      {"RoundShapeless", "Models/domino_circle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    game::TileScript* tile = Tile(c.group);
    ASSERT_NE(tile, nullptr);
    game::TileOutlineScript* outline = Outline(tile);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(outline->meshRenderer.get(), nullptr);
    // Compares the mesh objects themselves, not their vertices, so it relies on LoadMesh giving
    // the same mesh for the same path.
    EXPECT_EQ(outline->meshRenderer->mesh, engine::Resources::LoadMesh(c.mesh));
  }
}

// The marks of rotators and plane-rotator buttons stand on the tile's face: their lowest
// point touches it, nothing of them sinks into the tile or floats above it.
TEST_F(BuiltLevelTest, TurningMarksStandOnTheTileFace) {
  Load("fix_rotable");
  for (const char* group : {"Rotator", "Button"}) {
    SCOPED_TRACE(group);
    game::TileScript* tile = Tile(group);
    ASSERT_NE(tile, nullptr);
    engine::MeshRenderer* mark = nullptr;
    for (engine::MeshRenderer* r : tile->GetComponentsInChildren<engine::MeshRenderer>(true))
      if (r->gameObject().name() == "Mark") mark = r;
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->mesh, nullptr);
    ASSERT_FALSE(mark->mesh->vertices.empty());
    // Height towards the camera above the face, which lies at z = -kTileFace in the tile.
    float lowest = std::numeric_limits<float>::max();
    // Each vertex goes from the mark's space through the world into the tile's space, so the
    // mark's own offset, turn and scale count. The camera side is negative z: a vertex at z =
    // -kTileFace has height 0, one at -kTileFace - 0.1 has 0.1, and one sunk to -kTileFace + 0.1
    // has -0.1.
    for (const Vector3& v : mark->mesh->vertices) {
      const Vector3 local =
          tile->transform().InverseTransformPoint(mark->transform().TransformPoint(v));
      lowest = std::min(lowest, -content::kTileFace - local.z);
    }
    // The minimum is checked on both sides: below zero some vertex sinks into the tile, above zero
    // the whole mark floats.
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
  }
}

TEST_F(BuiltLevelTest, ADragStopsBeforeABlocker) {
  struct Case {
    const char* what;
    const char* row;
    float end;  // the tile's x after the drag; it starts at 0
  };
  const Case cases[] = {
      {"open lane", ".....", 4},
      {"blocker on the third cell", "..#..", 1},
  };
  const std::string text = ReadFile(Fixture("fix_blocker"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string level = text;
    // The 7 characters are the five cells with their quotes. The second case puts the same row
    // back, so both cases take the same path.
    level.replace(level.find("\"..#..\""), 7, std::string("\"") + c.row + "\"");
    LoadText(level);
    game::TileScript* tile = Tile("T");
    ASSERT_NE(tile, nullptr);
    const Vector3 start = tile->transform().position();
    play->PressWorld(start);
    play->MoveWorld(start);  // the drag's start point is taken after the press
    // 4.8 is beyond the last cell, so the lane and not the pointer decides the end. Five open
    // cells run from 0 to 4 and the tile ends at 4; with the blocker on cell 2 it ends at 1.
    play->MoveWorld(start + Vector3(4.8f, 0, 0));
    // The pointer is held for two seconds so that the move can finish first. The shorter wait
    // after the release is for the action to close, which isTileDrag shows below.
    play->StepSeconds(2.0f);
    play->Release();
    play->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(tile->transform().position().x, c.end);
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

TEST_F(BuiltLevelTest, BlockersAreWrittenInTheBoardsPlaces) {
  // '#' is a place with a blocker on it; a legend character may be one too.
  LoadText(R"({"boards": [{"name": "B", "places": [".#b"],
               "legend": {"b": {"moveTileBehaviourType": "ICE", "blocker": true}}}]})");
  int blockers = 0;
  // The ray starts one unit before cell 0 and runs along the row ".#b", so it passes through all
  // three cells. Colliders with other tags are skipped.
  for (const auto& hit : engine::Physics::RaycastAll({-1, 0, 0}, {1, 0, 0})) {
    if (hit.collider->tag() != "CollisionCollider") continue;
    ++blockers;
    // The free-space test reads the facing from the collider's parent: the board's.
    EXPECT_EQ(hit.transform().parent()->forward(),
              engine::GameObject::Find("B")->transform().forward());
  }
  // One blocker from '#' on cell 1 and one from the legend's 'b' on cell 2; the '.' on cell 0 adds
  // none.
  EXPECT_EQ(blockers, 2);

  struct Bad {
    const char* text;
    const char* error;
  };
  // In the first text, cell [1, 0] is column 1 of row 0, where ".#" has its blocker. In the
  // second, blocker is the number 1 instead of true or false. The expected parts start with the
  // path to the offending value.
  const Bad bad[] = {
      {R"({"boards": [{"places": [".#"]}], "groups": [{"tiles": [{"cell": [1, 0]}]}]})",
       "/groups/0/tiles/0/cell: a blocker stands on cell [1, 0]"},
      {R"({"boards": [{"places": ["b"], "legend": {"b": {"blocker": 1}}}]})",
       "/boards/0/legend/b/blocker"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    content::LevelData level;
    // The text is just parsed into a local LevelData, so the level loaded above stays as it is in
    // the harness.
    const content::LoadResult r = content::ParseLevelText(b.text, "bad.json", level);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.Message().find(b.error), std::string::npos) << r.Message();
  }
}

}  // namespace
