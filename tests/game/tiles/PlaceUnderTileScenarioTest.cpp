// The place under each tile, as tiles are dragged, lifted, rolled over edges and laid on boards
// one behind the other: what the tile answers must always be what the camera ray through it
// shows now, however often the answer was asked before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileScript.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;

// The last place collider on the camera ray through the tile that lies within its cell.
game::MovePlaceTile* PlaceOnCameraRay(const game::TileScript& tile) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  const Vector3 position = tile.transform().position();
  game::MovePlaceTile* answer = nullptr;
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
           camera->ScreenPointToRay(camera->WorldToScreenPoint(position)))) {
    if (!hit.gameObject().CompareTag(game::LayersAndTags::Tag::MOVE_PLACE_COLLIDER)) continue;
    if (Vector3::Distance(hit.transform().position(), position) >=
        game::TileScript::placeUnderTileDistance)
      continue;
    engine::Transform* parent = hit.transform().parent();
    if (auto* place = parent ? parent->gameObject().GetComponent<game::MovePlaceTile>() : nullptr)
      answer = place;
  }
  return answer;
}

class PlaceUnderTileTest : public InputScenarioTest {
 protected:
  // Every tile, asked twice (the second answer may be a kept one).
  void ExpectEveryPlaceAsOnTheRay(const std::string& when) {
    for (const auto& tile : play->Manager()->Tiles) {
      if (!tile) continue;
      SCOPED_TRACE(when + ", " + tile->gameObject().name());
      game::MovePlaceTile* expected = PlaceOnCameraRay(*tile);
      EXPECT_EQ(tile->GetMoveTileUnder(), expected);
      EXPECT_EQ(tile->GetMoveTileUnder(), expected);
      if (HasFailure()) return;
    }
  }
};

TEST_F(PlaceUnderTileTest, TheTilesPlaceIsWhatTheCameraRaySeesThroughADragAndItsSettling) {
  struct Case {
    const char* level;
    const char* group;
    Vector3 drag;  // world
    float cells;
  };
  const Case cases[] = {
      {"roll", "One", {1, 0, 0}, 1.2f},              // over the edge onto the side face
      {"roll", "Pair", {1, 0, 0}, 1.2f},             // a pair half over the edge
      {"roll", "Up", {0, 1, 0}, 1.2f},               // from the front face up onto the top
      {"stacked_boards", "Front", {1, 0, 0}, 1.0f},  // a board behind the one it leaves
      {"faces", "OnSide", {0, 0, 1}, 1.0f},          // a turned face
      {"faces", "OnFront", {1, 0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.group);
    Load(c.level);
    game::TileScript* tile = Tile(c.group);
    ASSERT_TRUE(tile);
    ExpectEveryPlaceAsOnTheRay("at rest");
    const Vector3 from = tile->transform().position();
    PressOn(from);
    ExpectEveryPlaceAsOnTheRay("pressed");
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
      PointerTo(from + c.drag * (c.cells * static_cast<float>(i) / steps));
      ExpectEveryPlaceAsOnTheRay("dragging, frame " + std::to_string(i));
    }
    Release();
    for (int i = 0; i < 90; ++i) {
      play->Step();
      ExpectEveryPlaceAsOnTheRay("settling, frame " + std::to_string(i));
    }
    if (HasFailure()) return;
  }
}

// The place changes under a tile that stays put: the tile's answer follows at once.
TEST_F(PlaceUnderTileTest, APlaceMovedOrSwitchedOffUnderATileAtRestIsSeenByTheTile) {
  struct Case {
    const char* what;
    void (*change)(game::MovePlaceTile& place, bool back);
  };
  const Case cases[] = {
      {"moved away",
       [](game::MovePlaceTile& place, bool back) {
         place.transform().SetPosition(place.transform().position() +
                                       Vector3(0, 0, back ? -5.0f : 5.0f));
       }},
      {"switched off",
       [](game::MovePlaceTile& place, bool back) { place.gameObject().SetActive(back); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("faces");
    play->Step(2);
    for (const char* group : {"OnTop", "OnSide", "OnFront"}) {
      SCOPED_TRACE(group);
      game::TileScript* tile = Tile(group);
      ASSERT_TRUE(tile);
      game::MovePlaceTile* place = tile->GetMoveTileUnder();
      ASSERT_TRUE(place);
      ExpectEveryPlaceAsOnTheRay("before");
      c.change(*place, false);
      ExpectEveryPlaceAsOnTheRay("changed");
      EXPECT_NE(tile->GetMoveTileUnder(), place);
      play->Step();
      ExpectEveryPlaceAsOnTheRay("a frame later");
      c.change(*place, true);
      ExpectEveryPlaceAsOnTheRay("back");
      EXPECT_EQ(tile->GetMoveTileUnder(), place);
    }
  }
}

}  // namespace
}  // namespace tilefold_test
