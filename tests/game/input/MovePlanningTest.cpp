/*
 * Checks the planning of a drag, from the angle of the pointer's movement to the places a group
 * may go. The sector test calls UtilHelper directly with radians made to land on chosen degrees.
 * The slide test writes a one-row level for each case, loads it and asks one tile how far it can
 * go to the right and what stops it. The last test presses on a group in a stored level, reads the
 * marks while the press is held, and then checks that releasing clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Math.h"
#include "game/core/Enums.h"
#include "game/core/UtilHelper.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EDirection;
using game::UtilHelper;

// The detector turns radians back into degrees itself (times 57.29578 in float): the smallest
// radians for which that gives the angle or just above it (exactly it where a float lands there).
float RadiansFor(float degrees) {
  // The division may land a float or more to either side of the wanted value. The first loop
  // climbs until the product reaches the angle, the second steps down while the next lower float
  // still reaches it. Both move along the number line, so negative angles also end at or just
  // above their value. The 1e9 only gives nextafter its direction.
  float rad = degrees / 57.29578f;
  while (rad * 57.29578f < degrees) rad = std::nextafter(rad, 1e9f);
  while (std::nextafter(rad, -1e9f) * 57.29578f >= degrees) rad = std::nextafter(rad, -1e9f);
  return rad;
}

TEST(DragDirectionTest, SectorTablesAtTheirBounds) {
  const Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1}, none{0, 0, 0};
  struct Case {
    EDirection facing;  // TWO_D: the flat table
    float degrees;
    Vector3 expected;
  };
  // Rows sit on both sides of a bound to show which sector owns it. With Z_FRONT, 74.9 is still
  // right and 75 is up, while -75 is still right and -76 is down. The sectors are not mirror
  // images: up has ended by 115, but down still holds at -145. On X_FRONT a sideways drag runs
  // along z, so -75 gives forward. Z_BACK and BEHIND answer with the zero vector.
  const Case cases[] = {
      {EDirection::TWO_D, 45, up},           {EDirection::TWO_D, -45, right},
      {EDirection::TWO_D, 135, up},          {EDirection::TWO_D, 136, -right},
      {EDirection::TWO_D, -135, -up},        {EDirection::TWO_D, -136, -right},
      {EDirection::TWO_D, 180, -right},      {EDirection::Z_FRONT, 74.9f, right},
      {EDirection::Z_FRONT, 75, up},         {EDirection::Z_FRONT, 115, -right},
      {EDirection::Z_FRONT, -145, -up},      {EDirection::Z_FRONT, -146, -right},
      {EDirection::Z_FRONT, -75, right},     {EDirection::Z_FRONT, -76, -up},
      {EDirection::Y_FRONT, 0, forward},     {EDirection::Y_FRONT, 90, -right},
      {EDirection::Y_FRONT, 180, -right},    {EDirection::Y_FRONT, -90, right},
      {EDirection::Y_FRONT, -91, -forward},  {EDirection::X_FRONT, 75, up},
      {EDirection::X_FRONT, 145, -forward},  {EDirection::X_FRONT, -115, -up},
      {EDirection::X_FRONT, -116, -forward}, {EDirection::X_FRONT, -75, forward},
      {EDirection::Z_BACK, 30, none},        {EDirection::BEHIND, 30, none},
  };
  for (const Case& c : cases) {
    const float rad = RadiansFor(c.degrees);
    const Vector3 got = c.facing == EDirection::TWO_D
                            ? UtilHelper::DetectMoveVector2D(rad)
                            : UtilHelper::DetectMoveVector3D(rad, c.facing);
    EXPECT_EQ(got, c.expected) << "facing " << static_cast<int>(c.facing) << " at " << c.degrees;
  }
  // NaN fails every comparison with a bound, so no sector may claim it and the zero vector has to
  // come back.
  EXPECT_EQ(UtilHelper::DetectMoveVector2D(std::nanf("")), none);
  EXPECT_EQ(UtilHelper::DetectMoveVector3D(std::nanf(""), EDirection::Z_FRONT), none);
}

// One row of places (a space is no place) and the groups on it; the measured tile is the first
// tile of group "M", measured to the right. A lone symbol far away keeps the level unsolved.
std::string RowLevel(const std::string& places, const std::string& groups) {
  // The text continues with a comma after `groups`, so at least one group must be passed or the
  // JSON is malformed. In `places`, each character is one column, and '#' stands for a blocker.
  return R"({"name": "row", "camera": {"orthographicSize": 1.2656, "rotation": [0, 0, 0],
    "position": [2, 0, -50]}, "boards": [{"name": "Board", "rotation": [0, 0, 0], "places": [")" +
         places + R"("]}, {"name": "Keep", "position": [50, 50, 0], "rotation": [0, 0, 0],
    "places": ["."]}], "groups": [)" +
         groups +
         R"(, {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
    "tileMovingType": "STATIONARY", "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]}]})";
}

using SlideDistanceTest = InputScenarioTest;

TEST_F(SlideDistanceTest, WhatStopsATileSlidingRight) {
  struct Case {
    const char* what;
    std::string places;
    std::string groups;
    // Index in M's list of tiles, not a column: in `pair`, index 0 is the front tile at column 1
    // and index 1 the rear tile at column 0.
    int measuredIndex;
    float distance;
    // True when a tile or a blocker ended the slide, false when the places ran out at a gap or at
    // the edge.
    bool fromTile;
    const char* hitGroup;  // group of tileHitted, or null
  };
  const std::string pair =
      R"({"name": "M", "board": "Board", "tiles": [{"cell": [1, 0]}, {"cell": [0, 0]}]})";
  // The distance counts the cells the tile can advance. On five places the front tile of the pair
  // goes from column 1 to 4, which is 3, and the rear one from 0 to 4, which is 4, as its own
  // group is no obstacle. With X at column 2, a tile at 0 has 1. Blockers set fromTile but give no
  // tile, so their hitGroup is null.
  const Case cases[] = {
      {"three free places after the pair", ".....", pair, 0, 3, false, nullptr},
      {"the pair's own tile ahead does not stop the rear tile", ".....", pair, 1, 4, false,
       nullptr},
      {"another group two cells ahead", "....",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]},
          {"name": "X", "board": "Board", "tiles": [{"cell": [2, 0]}]})",
       0, 1, true, "X"},
      {"another group right next to it", "...",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]},
          {"name": "X", "board": "Board", "tiles": [{"cell": [1, 0]}]})",
       0, 0, true, "X"},
      {"a joiner passes through another group's joiner", ".....",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0], "isJoiner": true}]},
          {"name": "X", "board": "Board", "tiles": [{"cell": [2, 0], "isJoiner": true}]})",
       0, 4, false, nullptr},
      {"a joiner is stopped by a plain tile", ".....",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0], "isJoiner": true}]},
          {"name": "X", "board": "Board", "tiles": [{"cell": [2, 0]}]})",
       0, 1, true, "X"},
      {"a blocker two cells ahead stops it like a tile", "..#..",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]})", 0, 1, true, nullptr},
      {"a blocker right next to it", ".#.",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]})", 0, 0, true, nullptr},
      {"a gap right ahead", ". ..",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]})", 0, 0, false, nullptr},
      {"a gap after two places", "... .",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [0, 0]}]})", 0, 2, false, nullptr},
      {"the end of the board", "..",
       R"({"name": "M", "board": "Board", "tiles": [{"cell": [1, 0]}]})", 0, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case replaces the level, so the tile has to be looked up after loading, never carried
    // over from the case before.
    LoadText(RowLevel(c.places, c.groups));
    game::TileScript* tile = Tile("M", c.measuredIndex);
    ASSERT_NE(tile, nullptr);
    // Both outputs are declared anew for each case, so a result left from the previous one cannot
    // pass for this one's.
    bool fromTile = false;
    engine::Ref<game::TileScript> hitted;
    EXPECT_EQ(tile->GetMinDistanceInDirection({1, 0, 0}, fromTile, hitted), c.distance);
    EXPECT_EQ(fromTile, c.fromTile);
    if (c.hitGroup) {
      EXPECT_EQ(hitted.get(), Tile(c.hitGroup));
    } else {
      EXPECT_EQ(hitted.get(), nullptr);
    }
  }
}

using PlanningTest = InputScenarioTest;

TEST_F(PlanningTest, TouchDownHighlightsEveryPlaceThePairCanReach) {
  Load("row");
  PressOn(Tile("Pair", 1)->transform().position());
  game::GameManagerScript* manager = play->Manager();
  // The press alone starts the drag and plans the moves; the pointer has not moved yet.
  EXPECT_TRUE(manager->isTileDrag);
  for (int col = 0; col < 5; ++col) {
    game::MovePlaceTile* place = Place("Board", col, 0);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isPossibleMove) << "column " << col;
  }
  // The last tile whose ray met a place wrote its distance: the front tile's own place was met
  // by the rear tile; the leftmost place was met by no ray.
  const int expected[] = {0, 1, 1, 2, 3};
  // The pair stands on columns 0 and 1. Column 2 is two cells from the rear tile and one from the
  // front tile, and the 1 expected there shows that the front tile wrote last. Columns 3 and 4
  // likewise hold 2 and 3, counted from column 1.
  for (int col = 0; col < 5; ++col) {
    EXPECT_EQ(Place("Board", col, 0)->LastDetectedDistance, expected[col]) << "column " << col;
  }
  // Several places are within reach of both tiles, yet each list holds just five entries, one for
  // each column, so a place met twice is not listed twice.
  EXPECT_EQ(manager->PossibleMovePlaceTiles.size(), 5u);
  EXPECT_EQ(Group("Pair")->possibleMoveTiles.size(), 5u);
  Release();
  // Releasing has to clear the flag on the places as well as the manager's list, or the next press
  // would start with old marks.
  for (int col = 0; col < 5; ++col) EXPECT_FALSE(Place("Board", col, 0)->isPossibleMove);
  EXPECT_TRUE(manager->PossibleMovePlaceTiles.empty());
}

}  // namespace
}  // namespace tilefold_test
