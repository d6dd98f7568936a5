// Level files with moving boards: what the mechanisms become in the scene, and what every
// mistake in them is told.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/core/LayersAndTags.h"
#include "game/input/MovePlaceTile.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/networks/RotationIndicatorScript.h"
#include "tests/TestData.h"

namespace {

using content::LoadResult;
using nlohmann::json;

// Tests take a fixture level as JSON, change it in memory and load the result, so a mistake can be
// tried without a level file of its own.
class PivotLevelFileTest : public ::testing::Test {
 protected:
  // Content is registered after the reset, on a clean runtime. Tests that load several levels in a
  // loop have to repeat this pair themselves.
  void SetUp() override {
    engine::Runtime::Reset();
    content::RegisterAll();
  }
  // If the file can't be opened the text stays empty, and json::parse throws on empty text, so a
  // missing fixture fails the test instead of passing as an empty level.
  static json Fixture(const std::string& name) {
    std::ifstream in(tests::DataPath() + "/levels/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
  }
  // The edited JSON is turned back into text because the loader takes text. The path goes along as
  // a label, and error messages begin with it.
  static LoadResult Load(const json& level) {
    engine::Scene* scene = engine::SceneManager::CreateScene("pivot");
    return content::LoadLevelText(level.dump(), "levels/pivot.json", *scene);
  }
};

TEST_F(PivotLevelFileTest, APivotAreaHoldsItsBoardsAndItsMechanismsStandBesideThem) {
  json level = Fixture("pivot_turn");
  // A list of pairs that each start with a string becomes a JSON object, while {2, 1} becomes an
  // array.
  level["mechanisms"].push_back(
      {{"type", "ROTATION_INDICATOR"}, {"board", "Top"}, {"cell", {2, 1}}, {"left", true}});
  const LoadResult r = Load(level);
  ASSERT_TRUE(r.ok()) << r.Message();

  engine::GameObject* spinner = engine::GameObject::Find("Spinner");
  ASSERT_TRUE(spinner);
  auto* pivot = spinner->GetComponent<game::PivotAreaPointScript>();
  ASSERT_TRUE(pivot);
  EXPECT_EQ(engine::GameObject::Find("Disc")->transform().parent(), &spinner->transform());
  EXPECT_EQ(pivot->planeArea.get(),
            engine::GameObject::Find("Disc")->GetComponent<game::PlaneAreaScript>());
  EXPECT_EQ(pivot->Tiles.size(), 2u) << "Seeker and Rider";
  EXPECT_EQ(pivot->isReverseFactor, 1);
  // The link must hold from both ends: the area points to the board's script, and that script
  // points back to the same area.
  EXPECT_EQ(engine::GameObject::Find("Disc")
                ->GetComponent<game::PlaneAreaScript>()
                ->pivotAreaPointScript.get(),
            pivot);
  // The disc keeps its place in the world under its pivot area.
  EXPECT_LT(engine::Vector3::Distance(engine::GameObject::Find("Disc")->transform().position(),
                                      {5, 0, 0}),
            1e-4f);

  engine::GameObject* turner = engine::GameObject::Find("Turner");
  auto* rotator = turner->GetComponent<game::MultiPlaneRotatorConnector>();
  ASSERT_TRUE(rotator);
  EXPECT_EQ(rotator->rotablePlane.get(), pivot);
  EXPECT_LT(engine::Vector3::Distance(rotator->originalPosition, {3, 0, 0}), 1e-4f);
  // Its collider is the end's target: the mechanism's tag, facing as its board, on its parent.
  engine::Transform* collider = turner->transform().Find("Collider");
  ASSERT_TRUE(collider);
  EXPECT_TRUE(
      collider->gameObject().CompareTag(game::LayersAndTags::Tag::MULTI_PLANE_ROTATOR_COLLIDER));
  EXPECT_LT(engine::Vector3::Distance(collider->forward(), {0, -1, 0}), 1e-4f);

  game::MovePlaceTile* place = nullptr;
  // A place's name holds its cell but not its board, so another board may have a Place_2_1 too;
  // the board's name settles it. The null test has to come before the plane area is followed.
  for (auto* p : engine::GameObject::FindObjectsOfType<game::MovePlaceTile>())
    if (p->gameObject().name() == "Place_2_1" && p->GetPlaneArea() &&
        p->GetPlaneArea()->gameObject().name() == "Top")
      place = p;
  ASSERT_TRUE(place);
  ASSERT_TRUE(place->rotationIndicator);
  auto* right = place->rotationIndicator->rightIndicator.get();
  auto* left = place->rotationIndicator->leftIndicator.get();
  ASSERT_TRUE(right && left);
  // With "left" set, both indicator objects are still there; the right one is hidden by its
  // disabled renderer, so a null check alone would not tell the two directions apart.
  EXPECT_FALSE(right->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(left->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(PivotLevelFileTest, TheRailsSlideIsItsDirectionOnItsBoardAndTheOtherWayOnAReversedArea) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(testing::Message() << "reversed " << reversed);
    // SetUp runs once for the whole test, so the second pass needs its own reset, or Find could
    // meet the Slider of the first pass.
    engine::Runtime::Reset();
    content::RegisterAll();
    json level = Fixture("pivot_rail");
    level["mechanisms"][0]["isReverse"] = reversed;
    ASSERT_TRUE(Load(level).ok());
    auto* rail = engine::GameObject::Find("Slider")->GetComponent<game::MovablePlaneRail>();
    const engine::Vector3 up{0, 0, 1};  // the top board's "UP"
    // The two ends are exact opposites, so reversing swaps them: the target goes from (0, 0, 1) to
    // (0, 0, -1), and the original position the other way.
    EXPECT_EQ(rail->targetPosition, reversed ? -up : up);
    EXPECT_EQ(rail->originalPosition, reversed ? up : -up);
  }
}

TEST_F(PivotLevelFileTest, MistakesNameTheEntryTheKeyAndTheProblemAndBuildNothing) {
  // Each case changes pivot_turn (mechanism 0 the pivot area "Spinner", 1 its rotator).
  struct Case {
    const char* what;
    // A plain function pointer, so a row's lambda can't capture anything and has to work on the
    // level it is handed.
    void (*change)(json&);
    // A JSON pointer to the faulty value, compared whole. An entry pushed onto the fixture's two
    // mechanisms has index 2.
    const char* path;
    // Needs to be only a part of the error's text.
    const char* message;
  } cases[] = {
      {"pivot area without a name", [](json& l) { l["mechanisms"][0].erase("name"); },
       "/mechanisms/0/name", "missing required field"},
      {"pivot area named as a board", [](json& l) { l["mechanisms"][0]["name"] = "Top"; },
       "/mechanisms/0/name", "has this name already"},
      {"unknown board", [](json& l) { l["mechanisms"][0]["boards"] = {"Moon"}; },
       "/mechanisms/0/boards/0", "no board named \"Moon\""},
      {"no boards", [](json& l) { l["mechanisms"][0]["boards"] = json::array(); },
       "/mechanisms/0/boards", "non-empty array"},
      {"no pivot point", [](json& l) { l["mechanisms"][0].erase("position"); },
       "/mechanisms/0/position", "missing required field"},
      {"unknown field", [](json& l) { l["mechanisms"][0]["speed"] = 2; }, "/mechanisms/0/speed",
       "unknown field"},
      {"a board in two areas",
       [](json& l) {
         // The name is new and the board exists, so what is refused is the second claim on Disc,
         // which Spinner already moves.
         l["mechanisms"].push_back({{"type", "PIVOT_AREA"},
                                    {"name", "Again"},
                                    {"boards", {"Disc"}},
                                    {"position", {6, 0, -1}}});
       },
       "/mechanisms/2/boards/0", "moves with another pivot area already"},
      {"rotator before its area",
       [](json& l) { std::swap(l["mechanisms"][0], l["mechanisms"][1]); },
       "/mechanisms/0/pivotArea", "no pivot area \"Spinner\" listed before this entry"},
      {"rotator on a place",
       [](json& l) {
         // Top has a place at [2, 1], the one the first test puts its indicator on, and a rotator
         // may not share a cell with a place.
         l["mechanisms"][1]["cell"] = {2, 1};
       },
       "/mechanisms/1/cell", "a place of board \"Top\" is there"},
      {"rotator far off the grid",
       [](json& l) {
         l["mechanisms"][1]["cell"] = {-100, 0};
       },
       "/mechanisms/1/cell", "outside the board's grid"},
      {"second rotator of one area",
       [](json& l) {
         // A deep copy, so entry 1 stays as it was. Name and cell both change, which leaves the
         // shared pivot area as the conflict.
         json again = l["mechanisms"][1];
         again["name"] = "Turner2";
         again["cell"] = {3, 1};
         l["mechanisms"].push_back(again);
       },
       "/mechanisms/2/pivotArea", "driven by another rotator already"},
      {"turn about a cell's edge",
       [](json& l) {
         // A quarter turn about x 6.5, z -1 takes the point x 5, z 0 to (5.5, -2.5) or (7.5, 0.5),
         // half a cell off both ways. The area's position is edited, yet the error belongs to
         // entry 1, the rotator that makes the turn.
         l["mechanisms"][0]["position"] = {6.5, 0, -1};
       },
       "/mechanisms/1/pivotArea", "would stand off the grid"},
      {"turn onto another board's place",
       [](json& l) {
         // This is the Disc's own position, so the board's origin stays put and its places swing
         // round it, one of them onto Dock.
         l["mechanisms"][0]["position"] = {5, 0, 0};
       },
       "/mechanisms/1/pivotArea", "would lie on the place [0, 0] of board \"Dock\""},
      {"rail without a direction",
       [](json& l) { l["mechanisms"][1]["type"] = "MOVABLE_PLANE_RAIL"; },
       "/mechanisms/1/direction", "missing required field"},
      {"rail to an unknown side",
       [](json& l) {
         l["mechanisms"][1]["type"] = "MOVABLE_PLANE_RAIL";
         // The fixture's rotator has no direction, which is why changing the type alone gives the
         // row above. Here the field is present and its value is wrong.
         l["mechanisms"][1]["direction"] = "NORTH";
       },
       "/mechanisms/1/direction", "unknown side \"NORTH\""},
      {"indicator off the places",
       [](json& l) {
         // An indicator needs a place under it, the opposite of the rule for a rotator.
         l["mechanisms"].push_back(
             {{"type", "ROTATION_INDICATOR"}, {"board", "Top"}, {"cell", {3, 0}}});
       },
       "/mechanisms/2/cell", "no place at cell [3, 0] of board \"Top\""},
      {"indicator turned askew",
       [](json& l) {
         l["mechanisms"].push_back(
             {{"type", "ROTATION_INDICATOR"}, {"board", "Top"}, {"cell", {2, 1}}, {"turn", 45}});
       },
       "/mechanisms/2/turn", "multiple of 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime::Reset();
    content::RegisterAll();
    // Parsed anew for each row, so one row's change can't reach the next.
    json level = Fixture("pivot_turn");
    c.change(level);
    // Load would hide the scene, and the last check of the row needs it.
    engine::Scene* scene = engine::SceneManager::CreateScene("pivot");
    const LoadResult r = content::LoadLevelText(level.dump(), "levels/pivot.json", *scene);
    // A failed ASSERT leaves the whole test, so later rows don't run; a failed EXPECT below lets
    // them go on.
    ASSERT_FALSE(r.ok());
    bool found = false;
    // One matching error is enough, so a mistake may cause further errors without failing its row.
    for (const content::LevelError& e : r.errors)
      found = found || (e.path == c.path && e.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << r.Message();
    // Loading is all or nothing: the valid boards of a faulty level must leave no objects behind
    // either.
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
  }
}

// A rail slides its area into reach, not onto the boards that stay.
TEST_F(PivotLevelFileTest, ARailsSlideIsCheckedLikeATurn) {
  json level = Fixture("pivot_rail");
  // Pier has a single place, [0, 0], which is the one the message has to name.
  level["boards"].push_back({{"name", "Pier"}, {"position", {5, 0, -1}}, {"places", {"."}}});
  const LoadResult r = Load(level);
  ASSERT_FALSE(r.ok());
  // Message() is matched here with the file label and path in front, which the table above doesn't
  // cover, as it reads the errors one by one.
  EXPECT_NE(r.Message().find("levels/pivot.json: /mechanisms/1/pivotArea: once slid, the place "
                             "[0, 0] of board \"Sled\" would lie on the place [0, 0] of board "
                             "\"Pier\""),
            std::string::npos)
      << r.Message();
}

}  // namespace
