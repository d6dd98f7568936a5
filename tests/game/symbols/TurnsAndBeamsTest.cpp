// After a turn or a move the board must be what the same board gives when it is loaded as it
// now stands: no connection outlives a turn that swings its tiles apart, a turned laser looks
// out of its new sides, and a tile stepping into a beam cuts or takes it as a fresh board does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "tests/game/input/InputScenario.h"
#include "tests/game/symbols/BoardAsLoaded.h"

namespace tilefold_test {
namespace {

using engine::Vector3;

// A front board "Board" of 5 x 3 places (cell [c, r] at world (c, -r, 0), seen straight on), a
// one-place board "North" at (1, 2, 0) above column 1, and a lone symbol on "Keep" that holds
// the level open.
std::string Level(const std::string& groups) {
  return R"({
  "name": "turns_and_beams",
  "camera": {"orthographicSize": 1.582, "rotation": [0, 0, 0], "position": [2, -1, -50]},
  "boards": [
    {"name": "Board", "position": [0, 0, 0], "rotation": [0, 0, 0],
     "places": [".....", ".....", "....."]},
    {"name": "North", "position": [1, 2, 0], "rotation": [0, 0, 0], "places": ["."]},
    {"name": "Keep", "position": [0, -5, 0], "rotation": [0, 0, 0], "places": ["."]}
  ],
  "groups": [)" +
         groups + R"(
    {"name": "Keep", "board": "Keep", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
      "featureType": "SYMBOLS", "feature": {"symbolType": "SQUARE"}}]}
  ]
})";
}

std::string GroupOf(const std::string& name, const std::string& tiles,
                    const std::string& board = "Board") {
  return R"({"name": ")" + name + R"(", "board": ")" + board + R"(", "tiles": [)" + tiles + "]},\n";
}

std::string Cell(int c, int r) {
  return "[" + std::to_string(c) + ", " + std::to_string(r) + "]";
}

// `extra` goes into the tile object as it stands ("turn", "tileMovingType").
std::string Circle(int c, int r, const std::string& extra = "") {
  return R"({"cell": )" + Cell(c, r) + extra +
         R"(, "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}})";
}
std::string Laser(int c, int r, const std::string& sides, const std::string& extra = "") {
  return R"({"cell": )" + Cell(c, r) + extra +
         R"(, "featureType": "SYMBOL_LASERS", "feature": {"symbolType": "X", "lasers": )" + sides +
         "}}";
}
// A tile whose symbol has no arms and never pairs, carrying walls on the given sides.
std::string Walled(int c, int r, const std::string& walls, const std::string& extra = "") {
  return R"({"cell": )" + Cell(c, r) + extra +
         R"(, "featureType": "SYMBOLS", "feature": {"symbolType": "HEXA", "arms": [], "walls": )" +
         walls + "}}";
}
std::string Plain(int c, int r, const std::string& feature = "NONE",
                  const std::string& extra = "") {
  return R"({"cell": )" + Cell(c, r) + extra + R"(, "featureType": ")" + feature + R"("})";
}

const std::string kStationary = R"(, "tileMovingType": "STATIONARY")";
const std::string kTurned = R"(, "turn": 90)";
const std::string kTurnedBack = R"(, "turn": 270)";

Vector3 World(int c, int r) {
  return Vector3(static_cast<float>(c), static_cast<float>(-r), 0);
}

class TurnsAndBeamsTest : public InputScenarioTest {
 protected:
  // A new game with the level loaded and settled: the previous one goes first.
  void LoadAnew(const std::string& text) {
    play.reset();
    play = std::make_unique<session::PlayHarness>();
    audio = engine::AudioManager::Record();
    LoadText(text);
    play->StepSeconds(1);
  }

  // The board as it stands after play, against the same board loaded that way.
  void ExpectAsLoaded(const std::string& asItStands, const std::string& what) {
    ExpectBoardConsistent();
    const FeatureStateMap played = FeatureStates(*play);
    LoadAnew(asItStands);
    ExpectSameFeatureStates(played, FeatureStates(*play), what);
  }
};

struct Case {
  const char* what;
  std::string before;
  Vector3 at;    // the tile pressed
  Vector3 drag;  // zero: a click
  std::string after;
};

TEST_F(TurnsAndBeamsTest, TurnsAndStepsIntoBeamsLeaveTheBoardAsItWouldLoad) {
  const std::string beamEnds = GroupOf("A", Laser(0, 0, R"(["RIGHT"])", kStationary)) +
                               GroupOf("B", Laser(4, 0, R"(["LEFT"])", kStationary));
  // A rotator and the circle it swings from (2, 1) to (1, 0).
  const std::string rotator = GroupOf("R", Plain(1, 1, "ROTATOR") + "," + Circle(2, 1));
  const std::string rotated =
      GroupOf("R", Plain(1, 1, "ROTATOR", kTurned) + "," + Circle(1, 0, kTurned));
  // Beam ends along row 1, with a fixed tile in the beam.
  const std::string rowOneEnds = GroupOf("E1", Laser(0, 1, R"(["RIGHT"])", kStationary)) +
                                 GroupOf("E2", Laser(4, 1, R"(["LEFT"])", kStationary)) +
                                 GroupOf("X", Plain(3, 1, "NONE", kStationary));
  std::vector<Case> cases = {
      {"a rotator swings a symbol away from its partner",
       Level(rotator + GroupOf("P", Circle(3, 1, kStationary))),
       World(1, 1),
       {},
       Level(rotated + GroupOf("P", Circle(3, 1, kStationary)))},
      {"a rotator swings a symbol next to a partner",
       Level(rotator + GroupOf("P", Circle(0, 0, kStationary))),
       World(1, 1),
       {},
       Level(rotated + GroupOf("P", Circle(0, 0, kStationary)))},
      {"a plane button turns a laser to face a partner beyond its board",
       Level(GroupOf("Button", Plain(1, 1, "PLANE_ROTATOR_BUTTON")) +
             GroupOf("L", Laser(2, 1, R"(["RIGHT"])")) +
             GroupOf("N", Laser(0, 0, R"(["DOWN"])", kStationary), "North")),
       World(1, 1),
       {},
       Level(GroupOf("Button", Plain(1, 1, "PLANE_ROTATOR_BUTTON", kTurned)) +
             GroupOf("L", Laser(1, 0, R"(["RIGHT"])", kTurned)) +
             GroupOf("N", Laser(0, 0, R"(["DOWN"])", kStationary), "North"))},
      {"a plane button turns a laser of its own group",
       Level(GroupOf("Button",
                     Plain(1, 1, "PLANE_ROTATOR_BUTTON") + "," + Laser(2, 1, R"(["RIGHT"])")) +
             GroupOf("N", Laser(0, 0, R"(["DOWN"])", kStationary), "North")),
       World(1, 1),
       {},
       Level(GroupOf("Button", Plain(1, 1, "PLANE_ROTATOR_BUTTON", kTurned) + "," +
                                   Laser(1, 0, R"(["RIGHT"])", kTurned)) +
             GroupOf("N", Laser(0, 0, R"(["DOWN"])", kStationary), "North"))},
      // Held back by X, the pair swings up about the laser, whose down side turns to the left.
      {"a swing turns a laser into a beam",
       Level(rowOneEnds + GroupOf("Pair", Laser(2, 2, R"(["DOWN"])") + "," + Plain(3, 2))),
       World(2, 2),
       {0, 1.4f, 0},
       Level(rowOneEnds + GroupOf("Pair", Laser(2, 1, R"(["DOWN"])", kTurnedBack) + "," +
                                              Plain(2, 2, "NONE", kTurnedBack)))},
      // The wall's own look-out meets the ordinary symbol first; the lasers see each other.
      {"a wall steps out of a beam behind an ordinary symbol",
       Level(beamEnds + GroupOf("S", Circle(1, 0, kStationary)) +
             GroupOf("W", Walled(2, 0, R"(["LEFT"])"))),
       World(2, 0),
       {0, -1, 0},
       Level(beamEnds + GroupOf("S", Circle(1, 0, kStationary)) +
             GroupOf("W", Walled(2, 1, R"(["LEFT"])")))},
  };
  // A tile stepping up from (2, 1) into the beam between A and B.
  struct StepIn {
    const char* what;
    std::string (*tile)(int c, int r, const std::string& sides, const std::string& extra);
    const char* sides;
  };
  for (const StepIn& s : {
           StepIn{"a laser steps into a beam with a side towards one end", Laser, R"(["LEFT"])"},
           StepIn{"a laser steps into a beam with sides towards both ends", Laser,
                  R"(["LEFT", "RIGHT"])"},
           StepIn{"a laser steps into a beam with its sides across it", Laser, R"(["UP", "DOWN"])"},
           StepIn{"a wall steps into a beam facing its left end", Walled, R"(["LEFT"])"},
           StepIn{"a wall steps into a beam facing its right end", Walled, R"(["RIGHT"])"},
       }) {
    cases.push_back({s.what, Level(beamEnds + GroupOf("L", s.tile(2, 1, s.sides, ""))), World(2, 1),
                     Vector3(0, 1, 0), Level(beamEnds + GroupOf("L", s.tile(2, 0, s.sides, "")))});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadAnew(c.before);
    game::TileScript* tile = play->TileAt(c.at);
    ASSERT_TRUE(tile) << c.what;
    if (c.drag == Vector3::zero()) {
      play->ClickTile(tile);
    } else {
      play->DragTile(tile, c.drag, 8);
    }
    play->StepSeconds(1);
    ExpectAsLoaded(c.after, c.what);
  }
}

}  // namespace
}  // namespace tilefold_test

namespace tilefold_test {
namespace {

int GhostObjectsInScene() {
  int count = 0;
  engine::GameObject::VisitAll(true, [&](const engine::GameObject& g) {
    if (g.name().rfind("rotation ghost", 0) == 0) ++count;
    return true;
  });
  return count;
}

// The button's group is held back above the button by a fixed tile while its second tile
// could go on: pressing it plans a swing, which the turn must not leave behind.
TEST_F(TurnsAndBeamsTest, APlaneButtonTurnLeavesNoGhostOfThePressBehind) {
  LoadAnew(Level(GroupOf("Button", Plain(1, 1, "PLANE_ROTATOR_BUTTON") + "," + Plain(2, 1)) +
                 GroupOf("Fixed", Plain(1, 0, "NONE", kStationary))));
  game::TileScript* button = play->TileAt(World(1, 1));
  ASSERT_TRUE(button);
  play->PressWorld(World(1, 1));
  ASSERT_GT(GhostObjectsInScene(), 0) << "the press plans a swing";
  play->Release();
  for (int click = 1; click <= 2; ++click) {
    if (click > 1) play->ClickTile(button);
    play->StepSeconds(1);
    EXPECT_EQ(GhostObjectsInScene(), 0) << "after click " << click;
    EXPECT_TRUE(play->GroupNamed("Button")->tileGroupGhostsNew.empty()) << "after click " << click;
  }
}

}  // namespace
}  // namespace tilefold_test
