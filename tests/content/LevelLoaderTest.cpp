// Level files: what a good file becomes, and what every kind of bad file is told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/FeatureBuilders.h"
#include "content/LevelLoader.h"
#include "content/MechanismBuilders.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/core/FeatureContainer.h"
#include "game/core/FeatureNoneScript.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/flow/ObjectAnimator.h"
#include "game/input/MovePlaceCollider.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/MovePlaceTileMesh.h"
#include "game/input/RealTouchCollider.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileScript.h"
#include "tests/TestData.h"

namespace {

using content::LoadResult;

// Sends level texts, files and names through the parser and the loader and checks both outcomes: a
// good level becomes a linked tree of boards, places, groups and tiles, and a bad one gives errors
// with file, JSON pointer and message while the scene stays empty. The Parse calls fill a
// LevelData without a scene; the Load calls go on to build into one. Bad input comes from a
// literal table, from texts generated at run time and from random damage to a real level, each
// loop resetting the runtime between loads. Two tests hand the loader a catalogue of their own, to
// reach a builder that fails and a mechanism that marks objects.
class LevelLoaderTest : public ::testing::Test {
 protected:
  // Runs once before each TEST_F, not between the levels a test loads in a loop, which is why
  // those loops call Reset themselves.
  void SetUp() override {
    engine::Runtime::Reset();
    content::RegisterAll();
  }
};

// A small valid level the bad cases below are variations of.
const char* kGood = R"({
  "name": "good",
  "flags": { "is3D": true, "tileToDeleteCount": 0, "isConstantMoveDetection": false,
             "FORCE_NO_LEVEL_OUT_ANIMATION": true },
  "boards": [ { "name": "Top", "places": ["..i", ". ."] } ],
  "groups": [
    { "name": "G", "board": "Top", "tiles": [
      { "cell": [0, 0], "tileMovingType": "UNMOVABLE", "isTrailing": false },
      { "cell": [0, 1], "isJoiner": true, "tileType": "DOUBLE" } ] },
    { "name": "H", "tiles": [ { "cell": [2, 0], "featureType": "CHARACTER" } ] }
  ]
})";

// Walks the parent links up from each place and tile, so a builder that hangs an object one level
// too high or too low fails here even if all the objects exist.
TEST_F(LevelLoaderTest, GoodFileBecomesTheSceneStructureTheGameReliesOn) {
  engine::Scene* scene = engine::SceneManager::CreateScene("good");
  LoadResult r = content::LoadLevelText(kGood, "good.json", *scene);
  ASSERT_TRUE(r.ok()) << r.Message();

  auto* gm = game::GameManagerScript::Get();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->is3D);
  // The file sets this against its default, which is true in the test of the emptyish file, so a
  // loader that ignored the flag would be caught.
  EXPECT_FALSE(gm->isConstantMoveDetection);
  EXPECT_TRUE(gm->FORCE_NO_LEVEL_OUT_ANIMATION);
  // The file has no such flag: it follows from the places, here from the single "i" at cell [2,
  // 0].
  EXPECT_TRUE(gm->isIceLevel);  // one ice place is enough

  // Five places: row 0 "..i", row 1 ". ." (the space is no place).
  auto places = engine::GameObject::FindObjectsOfType<game::MovePlaceTile>();
  ASSERT_EQ(places.size(), 5u);
  int ice = 0;
  for (auto* p : places) {
    // The comparison adds 1 for an ice place and 0 for another, so the sum after the loop is the
    // number of ice places.
    ice += p->moveTileBehaviourType == game::EMoveTileBehaviourType::ICE;
    // place -> its container -> the plane with the plane area
    engine::Transform* plane = p->transform().parent()->parent();
    // An ASSERT because the next lines read through the pointer; a failed EXPECT would carry on
    // and dereference null.
    ASSERT_NE(plane, nullptr);
    EXPECT_NE(plane->gameObject().GetComponent<game::PlaneAreaScript>(), nullptr);
    // The link stored in the place must be the very component found by walking up, which matters
    // as soon as a level has several boards with a plane area each.
    EXPECT_EQ(p->planeArea.get(), plane->gameObject().GetComponent<game::PlaneAreaScript>());
    auto* col = p->GetComponentInChildren<game::MovePlaceCollider>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->transform().parent(), &p->transform());
    // Ray hits are told apart by the tag of their collider, as in the geometry tests, so a place
    // with the wrong tag would be hit and passed over.
    EXPECT_EQ(col->gameObject().tag(), "MovePlaceCollider");
    EXPECT_NE(col->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(p->GetComponentInChildren<game::MovePlaceTileMesh>(), nullptr);
  }
  EXPECT_EQ(ice, 1);

  // The groups wait ten units out for their fly-in; home, each tile stands on its place.
  for (auto* flying : engine::GameObject::FindObjectsOfType<game::ObjectAnimator>())
    flying->SkipFlight();
  auto tiles = engine::GameObject::FindObjectsOfType<game::TileScript>();
  ASSERT_EQ(tiles.size(), 3u);
  for (auto* t : tiles) {
    // tile -> group -> "Tiles" -> plane
    auto* group = t->transform().parent();
    ASSERT_NE(group, nullptr);
    // Membership is kept twice, as the transform's parent and as this stored link, and the two
    // must name the same group.
    EXPECT_EQ(t->TileGroupParent.get(), group->gameObject().GetComponent<game::TileGroupScript>());
    EXPECT_EQ(group->parent()->gameObject().name(), "Tiles");
    ASSERT_NE(t->tileTouchCollider.get(), nullptr);
    EXPECT_EQ(t->tileTouchCollider->gameObject().tag(), "TouchCollider");
    // The link back from collider to tile: a hit on the collider leads to its tile through it.
    EXPECT_EQ(t->tileTouchCollider->TileParent.get(), t);
    EXPECT_NE(t->realTouchCollider.get(), nullptr);
    // Two of the three tiles name no featureType and must still have a feature.
    ASSERT_NE(t->featureInterface.get(), nullptr);
    // tile -> holder (FeatureContainer) -> feature object
    auto* holder = t->GetComponentInChildren<game::FeatureContainer>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().parent(), &t->transform());
    EXPECT_NE(t->GetComponentInChildren<game::TileOutlineScript>(true), nullptr);
    EXPECT_NE(t->GetMoveTileUnder(), nullptr) << t->gameObject().name();
  }

  game::TileScript* unmovable = nullptr;
  game::TileScript* joiner = nullptr;
  game::TileScript* character = nullptr;
  // Tiles are recognised by the setting the file gave them, so the test does not depend on the
  // order in which FindObjectsOfType returns them. A setting that got lost leaves its pointer null
  // and fails the ASSERT after the loop.
  for (auto* t : tiles) {
    if (t->tileMovingType == game::ETileMovingType::UNMOVABLE) unmovable = t;
    if (t->tileTouchCollider->isJoiner) joiner = t;
    if (t->featureType == game::EFeatureType::CHARACTER) character = t;
  }
  ASSERT_TRUE(unmovable && joiner && character);
  // The mobility goes through the editor operation: the collider follows it.
  EXPECT_TRUE(unmovable->tileTouchCollider->isUnmovable);
  EXPECT_FALSE(unmovable->isTrailing);
  EXPECT_FALSE(joiner->tileTouchCollider->isUnmovable);
  // The joiner's entry says nothing about trailing, so this is the default; the unmovable tile
  // writes false to differ from it.
  EXPECT_TRUE(joiner->isTrailing);
  EXPECT_EQ(joiner->tileType, game::ETileType::DOUBLE);
  EXPECT_EQ(unmovable->TileGroupParent.get(), joiner->TileGroupParent.get());
  // The character comes from group "H", the other two from "G". "H" also leaves out its board,
  // which this level of one board allows.
  EXPECT_NE(character->TileGroupParent.get(), joiner->TileGroupParent.get());
}

TEST_F(LevelLoaderTest, DefaultsOfAnEmptyishFile) {
  content::LevelData level;
  // Only parsed, so the defaults are read from the LevelData itself, before a builder could change
  // or hide them.
  LoadResult r = content::ParseLevelText(R"({"boards": [{"places": ["."]}]})", "x/min.json", level);
  ASSERT_TRUE(r.ok()) << r.Message();
  // With no "name" in the text, the file's name serves, without folder and extension: "x/min.json"
  // gives "min".
  EXPECT_EQ(level.name, "min");
  EXPECT_FALSE(level.flags.is3D);
  EXPECT_TRUE(level.flags.isConstantMoveDetection);
  EXPECT_EQ(level.camera.rotation, engine::Vector3(30, -45, 0));
  // A position left out stays empty, so it can be told from one written as zeros.
  EXPECT_FALSE(level.camera.position.has_value());
  ASSERT_EQ(level.boards.size(), 1u);
  EXPECT_EQ(level.boards[0].rotation, engine::Vector3(90, 0, 0));
  ASSERT_EQ(level.boards[0].places.size(), 1u);
  EXPECT_EQ(level.boards[0].places[0].moveTileType, game::EMoveTileType::ROUNDED_4);
}

// One of text and levelName is set and the other null; the loop picks the loader call by that.
struct BadCase {
  const char* label;
  const char* text;       // a file's text, or null for a level name
  const char* levelName;  // loaded from the levels folder by name
  // Compared in full. It is empty where the fault lies in the file as a whole or in the level
  // name, as there is no field to point at.
  const char* path;       // the JSON pointer the error names
  const char* message;    // part of the message
};

// Some rows are chosen so that just one rule can catch them. The turn of -9e9 is 90 times
// -100000000, a multiple of 90, so it must fall to the range check. A group without a name takes
// one from its index: the second becomes "Group1", and if the first has that name the error points
// at /groups/1, as there is no name field. With boards the clash is the other way round: the
// unnamed first is "Board0", so the written name of the second is at fault, at /boards/1/name.
const BadCase kBadCases[] = {
    {"malformed JSON", R"({"boards": [)", nullptr, "", "malformed JSON"},
    {"intro flies a word it does not know",
     R"({"boards": [{"places": ["."]}], "intro": {"fly": "tiles"}})", nullptr, "/intro/fly",
     "expected \"groups\", \"boards\", \"none\" or an array"},
    {"intro flies an unknown object",
     R"({"boards": [{"name": "T", "places": ["."]}], "intro": {"fly": ["T", "Nobody"]}})", nullptr,
     "/intro/fly/1", "no board or group is named \"Nobody\""},
    {"intro flies a name twice",
     R"({"boards": [{"name": "T", "places": ["."]}], "intro": {"fly": ["T", "T"]}})", nullptr,
     "/intro/fly/1", "listed twice"},
    {"intro name shared by a board and a group",
     R"({"boards": [{"name": "T", "places": ["."]}], "groups": [{"name": "T", "tiles": [{"cell": [0, 0]}]}], "intro": {"fly": ["T"]}})",
     nullptr, "/intro/fly/0", "names a board and a group"},
    {"intro from up not a bool", R"({"boards": [{"places": ["."]}], "intro": {"fromUp": 1}})",
     nullptr, "/intro/fromUp", "expected true or false"},
    {"figure centre not a vector",
     R"({"boards": [{"places": ["."]}], "figure": {"centre": [1, 2]}})", nullptr, "/figure/centre",
     "expected an array of three numbers"},
    {"rate prompt number not whole",
     R"({"boards": [{"places": ["."]}], "rateApp": {"showNumber": "3"}})", nullptr,
     "/rateApp/showNumber", "expected a whole number"},
    {"rate prompt misspelt", R"({"boards": [{"places": ["."]}], "rateApp": {"shownumber": 3}})",
     nullptr, "/rateApp/shownumber", "unknown field"},
    {"not an object", R"([1, 2])", nullptr, "", "must be a JSON object"},
    {"no boards", R"({})", nullptr, "/boards", "missing required field"},
    {"no places", R"({"boards": [{"name": "T"}]})", nullptr, "/boards/0/places",
     "missing required field"},
    {"position not a vector", R"({"boards": [{"places": ["."], "position": "0,0,0"}]})", nullptr,
     "/boards/0/position", "expected an array of three numbers"},
    {"vector with a string", R"({"boards": [{"places": ["."], "rotation": [90, "0", 0]}]})",
     nullptr, "/boards/0/rotation/1", "expected a number"},
    {"looks not an object", R"({"looks": [], "boards": [{"places": ["."]}]})", nullptr, "/looks",
     "expected an object"},
    {"background not a colour",
     R"({"looks": {"background": "#12"}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/background", "expected a colour like"},
    {"gradient of one colour",
     R"({"looks": {"gradient": ["#FFFFFF"]}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/gradient", "expected [top, bottom]"},
    {"gradient bottom no colour",
     R"({"looks": {"gradient": ["#FFFFFF", "blue"]}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/gradient/1", "expected a colour like"},
    {"fog colour no colour",
     R"({"looks": {"fog": {"red": "pink"}}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/fog/red", "expected a colour like"},
    {"fog theme unknown",
     R"({"looks": {"fog": {"purple": "F69FD9"}}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/fog/purple", "unknown"},
    {"zoom limits reversed", R"({"looks": {"zoom": [8, 2]}, "boards": [{"places": ["."]}]})",
     nullptr, "/looks/zoom", "expected 0 < min <= max"},
    {"zoom of zero", R"({"looks": {"zoom": [0, 2]}, "boards": [{"places": ["."]}]})", nullptr,
     "/looks/zoom", "expected 0 < min <= max"},
    {"camera size of zero", R"({"camera": {"orthographicSize": 0}, "boards": [{"places": ["."]}]})",
     nullptr, "/camera/orthographicSize", "must be above 0"},
    {"flag not a bool", R"({"flags": {"is3D": "yes"}, "boards": [{"places": ["."]}]})", nullptr,
     "/flags/is3D", "expected true or false"},
    {"count not whole", R"({"flags": {"tileToDeleteCount": 1.5}, "boards": [{"places": ["."]}]})",
     nullptr, "/flags/tileToDeleteCount", "expected a whole number"},
    {"negative count", R"({"flags": {"tileToDeleteCount": -1}, "boards": [{"places": ["."]}]})",
     nullptr, "/flags/tileToDeleteCount", "must not be negative"},
    {"unknown place character", R"({"boards": [{"places": [".x"]}]})", nullptr,
     "/boards/0/places/0", "unknown place character 'x'"},
    {"unknown place type", R"({"boards": [{"places": ["."], "moveTileType": "ROUND"}]})", nullptr,
     "/boards/0/moveTileType", "unknown value \"ROUND\""},
    {"misspelt field",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "tileMovingTyp": "MOVABLE"}]}]})",
     nullptr, "/groups/0/tiles/0/tileMovingTyp", "unknown field"},
    {"unknown moving type",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "tileMovingType": "MOVEABLE"}]}]})",
     nullptr, "/groups/0/tiles/0/tileMovingType", "unknown value \"MOVEABLE\""},
    {"unknown feature type",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "featureType": "MAGIC"}]}]})",
     nullptr, "/groups/0/tiles/0/featureType", "unknown value \"MAGIC\""},
    {"feature setting unknown",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "feature": {"color": 1}}]}]})",
     nullptr, "/groups/0/tiles/0/feature/color", "unknown field"},
    {"feature setting bad value",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "featureType": "ARROWS", "feature": {"passive": "SYMBOLS"}}]}]})",
     nullptr, "/groups/0/tiles/0/feature/passive", "unknown value \"SYMBOLS\""},
    {"hand on no side",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "featureType": "CHARACTER", "feature": {"hands": ["NORTH"]}}]}]})",
     nullptr, "/groups/0/tiles/0/feature/hands/0", "unknown side \"NORTH\""},
    {"two hands on one side",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "featureType": "CHARACTER", "feature": {"hands": ["UP", "UP"]}}]}]})",
     nullptr, "/groups/0/tiles/0/feature/hands/1", "side UP is listed twice"},
    {"cell missing", R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{}]}]})", nullptr,
     "/groups/0/tiles/0/cell", "missing required field"},
    {"cell not a pair",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0]}]}]})", nullptr,
     "/groups/0/tiles/0/cell", "expected [column, row]"},
    {"turn off the grid",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "turn": 45}]}]})",
     nullptr, "/groups/0/tiles/0/turn", "multiple of 90"},
    {"tile on no place",
     R"({"boards": [{"places": [". ."]}], "groups": [{"tiles": [{"cell": [1, 0]}]}]})", nullptr,
     "/groups/0/tiles/0/cell", "no place at cell [1, 0]"},
    {"two tiles on one cell",
     R"({"boards": [{"places": [".."]}], "groups": [{"tiles": [{"cell": [1, 0]}]}, {"tiles": [{"cell": [1, 0]}]}]})",
     nullptr, "/groups/1/tiles/0/cell", "another tile stands on this cell (/groups/0/tiles/0)"},
    {"unknown board",
     R"({"boards": [{"name": "Top", "places": ["."]}], "groups": [{"board": "Side", "tiles": [{"cell": [0, 0]}]}]})",
     nullptr, "/groups/0/board", "no board named \"Side\""},
    {"empty group", R"({"boards": [{"places": ["."]}], "groups": [{"tiles": []}]})", nullptr,
     "/groups/0/tiles", "non-empty array"},
    {"position far out", R"({"boards": [{"places": ["."], "position": [1e7, 0, 0]}]})", nullptr,
     "/boards/0/position/0", "number out of range: 10000000.0 (at most 1000000 either way)"},
    {"turn far out",
     R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "turn": -9e9}]}]})",
     nullptr, "/groups/0/tiles/0/turn", "number out of range"},
    {"a key given twice", R"({"boards": [{"places": ["."], "places": [".."]}]})", nullptr,
     "/boards/0/places", "duplicate key \"places\""},
    {"a tile's field given twice",
     R"({"boards": [{"places": [".."]}], "groups": [{"tiles": [{"cell": [0, 0], "cell": [1, 0]}]}]})",
     nullptr, "/groups/0/tiles/0/cell", "duplicate key"},
    {"two groups of one name",
     R"({"boards": [{"places": [".."]}], "groups": [{"name": "G", "tiles": [{"cell": [0, 0]}]}, {"name": "G", "tiles": [{"cell": [1, 0]}]}]})",
     nullptr, "/groups/1/name", "another group has this name"},
    {"a default group name taken",
     R"({"boards": [{"places": [".."]}], "groups": [{"name": "Group1", "tiles": [{"cell": [0, 0]}]}, {"tiles": [{"cell": [1, 0]}]}]})",
     nullptr, "/groups/1", "default name \"Group1\" is another group's name"},
    {"a default board name taken",
     R"({"boards": [{"places": ["."]}, {"name": "Board0", "places": ["."]}]})", nullptr,
     "/boards/1/name", "another board has this name"},
    {"one place typed twice",
     R"({"boards": [{"places": [".."], "placeTypes": [{"cell": [1, 0], "moveTileType": "ROUNDED_2"}, {"cell": [1, 0], "moveTileType": "OUTER_CORNER"}]}]})",
     nullptr, "/boards/0/placeTypes/1/cell",
     "another entry sets this cell (/boards/0/placeTypes/0)"},
    {"name climbs out", nullptr, "../1x", "", "invalid level name"},
    {"name with a separator", nullptr, "sub/1x", "", "invalid level name"},
    {"name with a dot", nullptr, "1x.json", "", "invalid level name"},
    {"absolute name", nullptr, "/etc/passwd", "", "invalid level name"},
    {"empty name", nullptr, "", "", "invalid level name"},
    {"no such level", nullptr, "no_such_level", "", "cannot open the file"},
};

// Built at run time: too big to write out.
struct GeneratedCase {
  const char* label;
  std::string text;
  // A prefix here, unlike in BadCase, since the pointer to an overdeep value goes on with one "/0"
  // for each further array entered.
  const char* path;
  const char* message;
};

// Writes a "places" array of full rows: Rows(2, 3) gives ["...", "..."], and zero rows give an
// empty array.
std::string Rows(int rows, int cols) {
  std::string s = "[";
  for (int r = 0; r < rows; ++r) s += (r ? ", \"" : "\"") + std::string(cols, '.') + "\"";
  return s + "]";
}

// Returns the board objects joined by commas but without the array's brackets, which the callers
// add. The boards have no names, so they take their defaults, which differ by index.
std::string Boards(int count, int rows, int cols) {
  std::string s;
  // The brackets round the second part make it a std::string before the comma is put in front; two
  // plain character pointers could not be added.
  for (int i = 0; i < count; ++i) s += (i ? ", " : "") + ("{\"places\": " + Rows(rows, cols) + "}");
  return s;
}

// `groups` groups of `perGroup` tiles each, on one board of 64 x 64 places.
std::string Tiles(int groups, int perGroup) {
  std::string s = R"({"boards": [)" + Boards(1, 64, 64) + R"(], "groups": [)";
  // Runs on across the groups so that no two tiles share a cell, which would be refused for
  // another reason than the limit under test. In Tiles(2, 513) the second group starts at n = 513,
  // that is cell [513 % 64, 513 / 64] = [1, 8].
  int n = 0;
  for (int g = 0; g < groups; ++g) {
    s += g ? ", {\"tiles\": [" : "{\"tiles\": [";
    for (int t = 0; t < perGroup; ++t, ++n)
      s += (t ? ", " : "") +
           ("{\"cell\": [" + std::to_string(n % 64) + ", " + std::to_string(n / 64) + "]}");
    s += "]}";
  }
  return s + "]}";
}

// Nested arrays with nothing inside: Deep(3) gives [[[]]].
std::string Deep(int levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

std::vector<GeneratedCase> GeneratedBadCases() {
  // Far beyond the limit of 64, because code that recursed once per level could run out of stack
  // on it; a text of 65 levels would not show that.
  const std::string deep = Deep(100000);
  // The paths follow from where each sum passes its limit. The first 64 x 64 board has exactly
  // 4096 places and fits, so the second is blamed. Likewise the first 513 tiles fit under 1024 and
  // the second group brings 1026. Tiles(1025, 1) breaks the group limit and the tile limit at
  // once, and the one error expected is about the groups.
  return {
      {"deep in a tile's feature settings",
       R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "feature": {"x": )" +
           deep + "}}]}]}",
       "/groups/0/tiles/0/feature/x/0/0/", "nested deeper than 64 levels"},
      {"deep in a mechanism's settings",
       R"({"boards": [{"places": ["."]}], "mechanisms": [{"type": "X", "x": )" + deep + "}]}",
       "/mechanisms/0/x/0/0/", "nested deeper than 64 levels"},
      {"too many boards", "{\"boards\": [" + Boards(65, 1, 1) + "]}", "/boards",
       "too many boards in the level (at most 64)"},
      {"too many places", "{\"boards\": [" + Boards(2, 64, 64) + "]}", "/boards/1",
       "too many places in the level (at most 4096)"},
      {"too many tiles", Tiles(2, 513), "/groups/1", "too many tiles in the level (at most 1024)"},
      {"too many groups", Tiles(1025, 1), "/groups", "too many groups in the level (at most 1024)"},
  };
}

TEST_F(LevelLoaderTest, OversizedAndOverdeepFilesAreRefusedWithTheLimitTheyBreak) {
  for (const GeneratedCase& c : GeneratedBadCases()) {
    SCOPED_TRACE(c.label);
    engine::Runtime::Reset();
    engine::Scene* scene = engine::SceneManager::CreateScene("big");
    LoadResult r = content::LoadLevelText(c.text, "big.json", *scene);
    ASSERT_FALSE(r.ok());
    // Exactly one error: loading must stop at the broken limit and not go on listing faults of an
    // oversized file. Printed texts are cut short, as they may be very long.
    ASSERT_EQ(r.errors.size(), 1u) << r.Message().substr(0, 500);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(r.errors[0].path.rfind(c.path, 0), 0u) << r.errors[0].path.substr(0, 80);
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].message;
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
  }
  // At the limits a level loads.
  engine::Runtime::Reset();
  engine::Scene* scene = engine::SceneManager::CreateScene("max");
  // Both limits are met exactly here: 2 x 512 = 1024 tiles, on a board of 64 x 64 = 4096 places. A
  // check with >= in place of > would refuse this level.
  LoadResult r = content::LoadLevelText(Tiles(2, 512), "max.json", *scene);
  ASSERT_TRUE(r.ok()) << r.Message().substr(0, 500);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::TileScript>().size(), 1024u);
}

TEST_F(LevelLoaderTest, OnlyRegularFilesOfAtMostFourMiBAreRead) {
  // The process id in the name keeps test runs that go on side by side out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) /
      ("tilefold-level-files-" + std::to_string(static_cast<long>(::getpid())));
  // Clears what an earlier run with the same process id may have left; mkfifo fails if its path
  // already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The JSON text has 31 characters, so padding it with (4 << 20) + 1 - 31 spaces gives 4194305
  // bytes. JSON allows spaces at its end, so the size is the only fault. The stream that writes it
  // is a temporary, closed at the end of its statement and therefore flushed before the file is
  // read.
  const std::filesystem::path big = dir / "big.json";
  // Valid JSON, one byte over the limit.
  std::ofstream(big) << R"({"boards": [{"places": ["."]}]})"
                     << std::string((4 << 20) + 1 - 31, ' ');
  struct Case {
    std::filesystem::path file;
    const char* message;
  } cases[] = {
      {"/dev/zero", "not a regular file"},  // reading it would never end
      {fifo, "not a regular file"},         // reading it would wait for a writer
      {dir, "not a regular file"},
      {big, "file too large for a level (at most 4 MiB)"},
      {dir / "none.json", "cannot open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    content::LevelData level;
    LoadResult r = content::ParseLevelFile(c.file, level);
    ASSERT_EQ(r.errors.size(), 1u) << r.Message();
    // The error names the file by its whole path, so two files of one name in different folders
    // can be told apart.
    EXPECT_EQ(r.errors[0].file, c.file.string());
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].message;
  }
  // Cuts off the last space, which leaves valid JSON of exactly 4194304 bytes: the limit itself is
  // still allowed.
  std::filesystem::resize_file(big, 4 << 20);
  content::LevelData level;
  EXPECT_TRUE(content::ParseLevelFile(big, level).ok());
  std::filesystem::remove_all(dir);
}

TEST_F(LevelLoaderTest, AFileWithEndlessFaultsListsTheFirstHundred) {
  std::string flags;
  // Builds "f0": 1, "f1": 1 and so on, each an unknown flag and so an error of its own. The choice
  // at the front adds the separating comma from the second flag on.
  for (int i = 0; i < 5000; ++i) flags += (i ? ", \"f" : "\"f") + std::to_string(i) + "\": 1";
  content::LevelData level;
  LoadResult r = content::ParseLevelText(
      R"({"boards": [{"places": ["."]}], "flags": {)" + flags + "}}", "faults.json", level);
  // One hundred listed faults and one closing entry that says there are more.
  ASSERT_EQ(r.errors.size(), 101u);
  // "f0" is first in the file and also first in alphabetical order, so this holds whichever of the
  // two orders the keys are visited in.
  EXPECT_EQ(r.errors[0].path, "/flags/f0");
  EXPECT_EQ(r.errors.back().message, "more errors follow, not listed");
}

TEST_F(LevelLoaderTest, BadFilesNameTheFileThePlaceAndTheProblemAndBuildNothing) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.label);
    // RegisterAll is not called again, yet the rows with bad feature settings need their feature
    // types known, so the registrations have to outlive a reset.
    engine::Runtime::Reset();
    engine::Scene* scene = engine::SceneManager::CreateScene("bad");
    LoadResult r = c.text ? content::LoadLevelText(c.text, "bad.json", *scene)
                          : content::LoadLevelByName(c.levelName, *scene);
    ASSERT_FALSE(r.ok());
    bool found = false;
    for (const auto& e : r.errors) {
      // Path and message must match in the same error. Other errors may stand beside it, so a row
      // does not break when its fault brings a second one with it.
      if (e.path == c.path && e.message.find(c.message) != std::string::npos) found = true;
      // Only a text is loaded under the name "bad.json"; a level name brings a file of its own,
      // which is not compared.
      if (c.text) {
        EXPECT_EQ(e.file, "bad.json");
      }
    }
    EXPECT_TRUE(found) << r.Message();
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
  }
}

TEST_F(LevelLoaderTest, ErrorTextCarriesFilePathAndProblem) {
  engine::Scene* scene = engine::SceneManager::CreateScene("bad");
  LoadResult r = content::LoadLevelText(
      R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [3, 0]}]}]})",
      "levels/9x.json", *scene);
  // Compares the entire text, where the other tests look for parts: file, pointer and problem are
  // joined by a colon and a space. The board has no name in the file and is called by its default.
  EXPECT_EQ(r.Message(),
            "levels/9x.json: /groups/0/tiles/0/cell: no place at cell [3, 0] of board "
            "\"Board0\"");
}

TEST_F(LevelLoaderTest, AFeatureThatFailsWhileBuildingLeavesNothingBehind) {
  // A builder whose settings pass validation but fail on the tile, in place of the lantern's.
  content::Catalogue catalogue;
  // The lantern has to be left out while copying: a catalogue refuses a second registration of a
  // type by throwing, so the shipped entry could not simply be replaced afterwards.
  for (const content::FeatureRegistration& f : content::ShippedCatalogue().features())
    if (f.type != game::EFeatureType::LASER_LANTERN) catalogue.AddFeature(f);
  content::FeatureRegistration failing;
  failing.type = game::EFeatureType::LASER_LANTERN;
  failing.name = "LASER_LANTERN";
  // Creates an object under the holder before it reports the error, so there is something half
  // built that the loader must remove.
  failing.build = [](engine::GameObject&, engine::GameObject& holder, const nlohmann::json&,
                     content::ErrorSink& errors) {
    engine::GameObject::Create("Half", &holder.transform())
        ->AddComponent<game::FeatureNoneScript>();
    // Gives no path. The loader's sink already stands at the tile's settings, which is where
    // /groups/0/tiles/1/feature in the check below comes from.
    errors.Error("cannot be built");
  };
  catalogue.AddFeature(failing);
  engine::Scene* scene = engine::SceneManager::CreateScene("bad");
  // The first tile has nothing wrong with it, so the check for leftover tiles also covers a sound
  // neighbour of the failed one.
  LoadResult r = content::LoadLevelText(
      R"({"boards": [{"places": [".."]}], "groups": [{"tiles": [{"cell": [0, 0]}, {"cell": [1, 0], "featureType": "LASER_LANTERN"}]}]})",
      "bad.json", *scene, catalogue);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.errors[0].path, "/groups/0/tiles/1/feature");
  EXPECT_TRUE(scene->GetRootGameObjects().empty());
  EXPECT_EQ(engine::GameObject::FindObjectOfType<game::TileScript>(true), nullptr);
  // Colliders are counted by the physics side separately from the scene's objects; one left behind
  // would still answer raycasts in the next level.
  EXPECT_EQ(engine::Physics::colliderCount(), 0);
}

TEST_F(LevelLoaderTest, LevelNames) {
  for (const char* ok : {"1x", "level_2", "A-b_9"}) EXPECT_TRUE(content::IsValidLevelName(ok));
  // A dot is refused anywhere in a name, which rules out "..", and with it an extension; the
  // loader adds that itself.
  for (const char* bad : {"", ".", "..", "a.b", "a/b", "a\\b", "a b", "é", "~"})
    EXPECT_FALSE(content::IsValidLevelName(bad)) << bad;
  auto p = content::LevelFilePath("1x");
  ASSERT_TRUE(p.has_value());
  // The file lies directly in the levels folder, not in a folder below it.
  EXPECT_EQ(p->parent_path(), content::LevelsFolder());
  EXPECT_FALSE(content::LevelFilePath("../1x").has_value());
}

}  // namespace

namespace {

TEST_F(LevelLoaderTest, MechanismsAreValidatedFirstAndBuiltOnTheFinishedLevel) {
  // A mechanism that marks the place and the tile at a cell it names.
  content::MechanismRegistration marker;
  marker.type = "MARKER";
  // Sees the parsed LevelData and no scene objects, so whatever it reports is known before
  // anything has been built.
  marker.validate = [](const nlohmann::json& s, const content::LevelData& level,
                       content::ErrorSink& errors) {
    // "type" is not in the list, though the good case carries it and loads without an error.
    // Another field that is not listed, such as "speed" below, is reported under its own name.
    content::CheckKeys(s, {"board", "cell"}, errors);
    std::string board;
    // The board is looked up only if a string was read, so a missing or mistyped field gives one
    // error and not a second about an empty name. A negative index means that no board has the
    // name.
    if (content::ReadString(s, "board", board, errors, true) && level.BoardIndex(board) < 0)
      errors.Error("board", "no such board");
  };
  marker.build = [](content::LevelBuildContext& level, const nlohmann::json& s,
                    content::ErrorSink&) {
    // Reads the settings without checking them, which rests on validate having passed. The bad
    // cases below leave out "cell", so they must be refused before this runs.
    const int b = level.BoardIndex(s["board"].get<std::string>());
    const int c = s["cell"][0].get<int>(), r = s["cell"][1].get<int>();
    // Places and tiles are addressed by board index, column and row, groups by name. Renaming them
    // leaves a trace the test can find, and it can only appear if they existed when the mechanism
    // was built.
    level.Place(b, c, r)->SetName("Marked place");
    level.Tile(b, c, r)->SetName("Marked tile");
    level.Group("G")->SetName("Marked group");
  };
  // A copy, so that the marker is added to this test's catalogue and does not reach the shipped
  // one that other tests use.
  content::Catalogue catalogue = content::ShippedCatalogue();
  catalogue.AddMechanism(marker);

  const std::string level = R"({"boards": [{"name": "Top", "places": [".."]}],
    "groups": [{"name": "G", "tiles": [{"cell": [1, 0]}]}],
    "mechanisms": [ MECH ]})";
  auto with = [&](const std::string& mech) {
    std::string s = level;
    // MECH is a placeholder of four letters that occurs once in the text. The lambda works on a
    // copy, so the template is there again for the next case.
    s.replace(s.find("MECH"), 4, mech);
    return s;
  };

  engine::Scene* scene = engine::SceneManager::CreateScene("m");
  LoadResult r = content::LoadLevelText(
      with(R"({"type": "MARKER", "board": "Top", "cell": [1, 0]})"), "m.json", *scene, catalogue);
  ASSERT_TRUE(r.ok()) << r.Message();
  EXPECT_NE(engine::GameObject::Find("Marked place"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Marked tile"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Marked group"), nullptr);

  // The first two are refused before a mechanism is chosen, for want of a type or of a
  // registration. The other two fail in the marker's validate, whose relative "board" is completed
  // to /mechanisms/0/board.
  struct Bad {
    const char* mech;
    const char* path;
    const char* message;
  } bad[] = {
      {R"({"board": "Top"})", "/mechanisms/0/type", "missing required field"},
      {R"({"type": "GEARS"})", "/mechanisms/0/type", "no builder for mechanism type \"GEARS\""},
      {R"({"type": "MARKER", "board": "Side"})", "/mechanisms/0/board", "no such board"},
      {R"({"type": "MARKER", "board": "Top", "speed": 2})", "/mechanisms/0/speed", "unknown field"},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.mech);
    engine::Runtime::Reset();
    engine::Scene* s = engine::SceneManager::CreateScene("m");
    LoadResult br = content::LoadLevelText(with(c.mech), "m.json", *s, catalogue);
    // Exactly one error, so a fault in a mechanism must not bring follow-up errors with it.
    ASSERT_EQ(br.errors.size(), 1u) << br.Message();
    EXPECT_EQ(br.errors[0].path, c.path);
    EXPECT_NE(br.errors[0].message.find(c.message), std::string::npos) << br.Message();
    EXPECT_TRUE(s->GetRootGameObjects().empty());
  }
}

}  // namespace

namespace {

// Damaged copies of a real level: each either loads or is refused with nothing built.
TEST_F(LevelLoaderTest, DamagedFilesNeverCrashAndNeverHalfLoad) {
  std::ifstream in(tests::DataPath("/levels/geometry.json"));
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string original = ss.str();
  ASSERT_FALSE(original.empty());
  const char* junk[] = {
      "[",    "]",     "{",           "}",   "\"", ",",  ":",    "-1", "1e400",           "null",
      "true", "\"x\"", "99999999999", "0.5", "[]", "{}", "\xc3", " ",  "\"cell\": [0, 0]"};
  // A fixed seed, and an engine whose sequence the standard lays down: each run damages the file
  // in the same way, so a failure can be repeated.
  std::mt19937 rng(11);
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    std::string s = original;
    // One to three damages per copy. A later one works on the result of those before and may hit
    // the same spot.
    for (int m = 0, n = 1 + static_cast<int>(rng() % 3); m < n; ++m) {
      // Below the current size, so erase, insert and the index are all in range. The modulo needs
      // a text that is not empty; a copy loses at most 3 x 6 = 18 characters.
      const size_t pos = rng() % s.size();
      switch (rng() % 3) {
        case 0:
          // Near the end of the text, erase removes just what is left.
          s.erase(pos, 1 + rng() % 6);
          break;
        case 1:
          // The pieces are often valid JSON by themselves, so some copies still parse and get as
          // far as the checks of fields and ranges. 1e400 is too large for a double, and \xc3
          // begins a UTF-8 character that is then not completed.
          s.insert(pos, junk[rng() % std::size(junk)]);
          break;
        default:
          // Any value from 0 to 127, control characters and the zero byte included. The text is
          // passed on as a std::string, so a zero byte does not end it.
          s[pos] = static_cast<char>(rng() % 128);
          break;
      }
    }
    engine::Runtime::Reset();
    engine::Scene* scene = engine::SceneManager::CreateScene("damaged");
    LoadResult r = content::LoadLevelText(s, "damaged.json", *scene);
    if (r.ok()) {
      // A level that is accepted must also run: two frames bring out trouble that shows only once
      // its objects are updated.
      engine::Runtime::StepFrames(2);
      continue;
    }
    ++refused;
    EXPECT_FALSE(r.errors.front().message.empty());
    // Prints the damaged text on failure, so the case can be loaded by itself.
    ASSERT_TRUE(scene->GetRootGameObjects().empty()) << s;
  }
  EXPECT_GT(refused, 100);  // the damage is real, most copies are refused
}

}  // namespace

namespace {

TEST_F(LevelLoaderTest, TheCharactersArmsPointWhereItsHandsReach) {
  engine::Scene* scene = engine::SceneManager::CreateScene("c");
  // The tile is turned by 90 degrees so that its axes differ from the board's; arms laid out along
  // the board's axes would pass without the turn and fail with it.
  LoadResult r = content::LoadLevelText(
      R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], "turn": 90,
          "featureType": "CHARACTER", "feature": {"hands": ["RIGHT", "DOWN"]}}]}]})",
      "c.json", *scene);
  ASSERT_TRUE(r.ok()) << r.Message();
  auto* tile = engine::GameObject::FindObjectOfType<game::TileScript>();
  ASSERT_NE(tile, nullptr);
  auto* right = engine::GameObject::Find("Arm_RIGHT");
  auto* down = engine::GameObject::Find("Arm_DOWN");
  ASSERT_TRUE(right && down);
  // Directions that went through rotations differ by float rounding, so they are compared within a
  // distance of 0.0001.
  auto near = [](engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3::Distance(a, b) < 1e-4f;
  };
  // The arms turn with the tile.
  EXPECT_TRUE(near(right->transform().right(), tile->transform().right()));
  // An arm points along its own right axis, so the one for DOWN has that axis along the reverse of
  // the tile's up.
  EXPECT_TRUE(near(down->transform().right(), -tile->transform().up()));
  EXPECT_NE(right->transform().Find("Hand"), nullptr);
}

}  // namespace

namespace {

TEST(LooksParseTest, ALevelsLooksAreReadAsWritten) {
  content::LevelData level;
  // The colours are written in each accepted form: with "#", with "0x" and with no prefix, and
  // with six digits or, with alpha, eight.
  LoadResult r = content::ParseLevelText(
      R"({"boards": [{"places": ["."]}], "looks": {"background": "#FF0000", "gradient":
      ["0x00FF00", "0000FF80"], "fog": {"blue": "#112233"}, "zoom": [2, 9], "moveAreas": false,
      "shadows": false}})",
      "looks.json", level);
  ASSERT_TRUE(r.ok()) << r.Message();
  const content::LooksData& l = level.looks;
  EXPECT_EQ(l.background.r, 1);
  EXPECT_EQ(l.gradientTop.g, 1);
  // The last pair of 0000FF80 is the alpha: hexadecimal 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(l.gradientBottom.a, 128 / 255.0f, 1e-6f);
  // Fog colours are kept as the text in the file, "#" included, while the colours above become
  // numbers.
  EXPECT_EQ(l.fog[1], "#112233");
  EXPECT_EQ(l.fog[0], "F69FD905") << "untouched themes keep their haze";
  EXPECT_EQ(l.minZoom, 2);
  EXPECT_EQ(l.maxZoom, 9);
  EXPECT_FALSE(l.moveAreas);
  EXPECT_FALSE(l.shadows);
  // Left unset, which cannot be mistaken for a written size, since 0 is refused in the bad cases.
  EXPECT_FALSE(level.camera.orthographicSize) << "framed from the board";
}

}  // namespace
