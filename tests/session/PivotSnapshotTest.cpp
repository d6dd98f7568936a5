// A moving board comes back with the snapshot it was taken in: where it stands, the rotation it
// turns to and whether its rotator is powered, so a restore followed by the full check starts
// no motion of its own; a restore taken during a motion ends it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/BoardCheck.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"
#include "session/Targets.h"
#include "tests/TestData.h"

namespace {

// tests/data/levels/pivot_turn.json without its last pair: Partner lights the line that
// turns the disc, and the level never finishes.
std::string TurnLevel() {
  std::ifstream in(tests::DataPath() + "/levels/pivot_turn.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json level = nlohmann::json::parse(text.str());
  auto& groups = level["groups"];
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i]["name"] == "Anchor") groups.erase(i);
  return level.dump();
}

engine::Vector3 SeekerAt() {
  return session::GroupNamed("Seeker")->Tiles[0]->transform().position();
}

void ExpectNear(engine::Vector3 a, engine::Vector3 b, const char* what) {
  EXPECT_LT(engine::Vector3::Distance(a, b), 1e-3f) << what;
}

TEST(PivotSnapshots, ARestoreGivesBackTheBoardsTurnAndItsRotatorsPowerWithoutAMotion) {
  session::Session s;
  ASSERT_TRUE(s.StartText(TurnLevel()).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  std::string error;
  const session::Snapshot unlit = s.TakeSnapshot(&error);
  ASSERT_TRUE(unlit.valid()) << error;
  const engine::Vector3 home = SeekerAt();

  ASSERT_TRUE(s.Apply(session::Move::Drag("Partner", "-x"), &error)) << error;
  auto* rotator =
      engine::GameObject::Find("Turner")->GetComponent<game::MultiPlaneRotatorConnector>();
  auto* pivot = engine::GameObject::Find("Spinner")->GetComponent<game::PivotAreaPointScript>();
  ASSERT_TRUE(rotator->isRotated);
  const engine::Vector3 turned = SeekerAt();
  const session::Snapshot lit = s.TakeSnapshot(&error);
  ASSERT_TRUE(lit.valid()) << error;
  EXPECT_NE(lit.key(), unlit.key());

  ASSERT_TRUE(s.Restore(unlit, &error)) << error;
  EXPECT_FALSE(rotator->isRotated);
  EXPECT_FALSE(pivot->isRotating) << "the check after the restore starts no turn";
  ExpectNear(SeekerAt(), home, "back where it was");
  EXPECT_EQ(s.StateKey(), unlit.key());

  ASSERT_TRUE(s.Restore(lit, &error)) << error;
  EXPECT_TRUE(rotator->isRotated);
  EXPECT_FALSE(pivot->isRotating);
  ExpectNear(SeekerAt(), turned, "turned again");
  EXPECT_EQ(s.StateKey(), lit.key());

  // Undone in the middle of a turn: the turn stops, the checks wait for nothing.
  ASSERT_TRUE(s.Restore(unlit, &error)) << error;
  pivot->Rotate(engine::Vector3::zero(), 1);
  s.Step(5);
  ASSERT_TRUE(pivot->isRotating);
  ASSERT_TRUE(s.Restore(unlit, &error)) << error;
  EXPECT_FALSE(pivot->isRotating);
  EXPECT_EQ(s.Manager()->rotatingPivotAreasCounter, 0);
  s.Step(30);
  ExpectNear(SeekerAt(), home, "the turn did not go on");
  EXPECT_EQ(s.StateKey(), unlit.key());
  EXPECT_TRUE(content::CheckBoard().empty());
}

}  // namespace
