// What a pressed group shows before it moves: a mark on every place it can reach, a ring
// where a roll lands, and there the group's ghost in the pose it rolls into.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::MovePlaceTile;

using DragPreviewTest = InputScenarioTest;

// The mark a place shows: none, or the path of its mesh.
std::string MarkOf(const MovePlaceTile* place) {
  const engine::MeshRenderer* mark = place ? place->highlightRenderer.get() : nullptr;
  if (!mark || !mark->enabled() || !mark->mesh) return "none";
  return mark->mesh == engine::Resources::LoadMesh(MovePlaceTile::kTargetMesh)       ? "target"
         : mark->mesh == engine::Resources::LoadMesh(MovePlaceTile::kRollTargetMesh) ? "roll target"
                                                                                     : "unknown";
}

// The drawn stand-ins of a roll's ghost, one per tile (where each tile would land).
std::vector<engine::MeshRenderer*> GhostLooks(const game::TileGroupGhost* ghost) {
  std::vector<engine::MeshRenderer*> looks;
  if (!ghost) return looks;
  for (const auto& probe : ghost->tiles)
    if (probe)
      for (engine::MeshRenderer* r :
           probe->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled() && r->mesh) looks.push_back(r);
  return looks;
}

// T at (0, 0) can step right, stopped by the stationary S at (2, 0), or down one row; its own
// place counts too (it may come back), hidden under it.
TEST_F(DragPreviewTest, APressedGroupMarksThePlacesItCanReachUntilTheRelease) {
  LoadText(R"({
    "name": "preview", "flags": {"is3D": true},
    "boards": [{"name": "Top", "places": ["....", "...."]},
               {"name": "Keep", "position": [50, 50, 0], "places": ["."]}],
    "groups": [
      {"name": "T", "tiles": [{"cell": [0, 0]}]},
      {"name": "S", "tiles": [{"cell": [2, 0], "tileMovingType": "STATIONARY"}]},
      {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
        "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]}
    ]
  })");
  for (MovePlaceTile* place : play->Places()) EXPECT_EQ(MarkOf(place), "none");

  PressOn(Tile("T")->transform().position());
  struct Row {
    int col, row;
    const char* mark;
  };
  const Row rows[] = {{0, 0, "target"}, {1, 0, "target"}, {2, 0, "none"}, {3, 0, "none"},
                      {0, 1, "target"}, {1, 1, "none"},   {2, 1, "none"}, {3, 1, "none"}};
  for (const Row& r : rows)
    EXPECT_EQ(MarkOf(Place("Top", r.col, r.row)), r.mark) << r.col << ", " << r.row;

  Release();
  for (MovePlaceTile* place : play->Places()) EXPECT_EQ(MarkOf(place), "none");
}

// input_roll: One stands at the top face's +x edge; the side face's place (3, 0) is where it
// rolls to, at (3, 1, 0).
TEST_F(DragPreviewTest, ARollTargetShowsARingAndTheGhostOfTheLandedGroup) {
  Load("roll");
  PressOn(Tile("One")->transform().position());
  MovePlaceTile* target = Place("Side", 3, 0);
  ASSERT_TRUE(target->rotationGhostGroup);
  EXPECT_EQ(MarkOf(target), "roll target");
  EXPECT_EQ(MarkOf(Place("Top", 1, 0)), "target") << "the straight step the other way";
  play->Step();  // the ghost is attached after the mark
  const std::vector<engine::MeshRenderer*> looks = GhostLooks(target->rotationGhostGroup.get());
  ASSERT_EQ(looks.size(), 1u);
  ExpectAt(looks[0]->transform().parent()->position(), {2.5f, 0, 0}, "where the tile lands");
  ExpectAt(looks[0]->transform().parent()->forward(), {-1, 0, 0}, "facing the side face's way");

  // Ghosts that offer no roll stay unseen.
  for (game::TileGroupScript* group : play->Groups())
    for (const auto& ghost : group->tileGroupGhostsNew) {
      if (ghost && ghost.get() != target->rotationGhostGroup.get()) {
        EXPECT_TRUE(GhostLooks(ghost.get()).empty());
      }
    }

  Release();
  play->Step();
  EXPECT_EQ(MarkOf(target), "none");
  int shown = 0;
  engine::GameObject::VisitAll(true, [&](const engine::GameObject& g) {
    if (g.name() == "RotationGhostTile") ++shown;
    return true;
  });
  EXPECT_EQ(shown, 0) << "a ghost's look outlived the press";
}

}  // namespace
}  // namespace tilefold_test
