// A connector end keeps the mechanism it has found for the rest of the level: snapshots carry
// that attachment, and the state key tells boards with and without it apart.
#include <gtest/gtest.h>

#include <string>

#include "content/Geometry.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"
#include "session/Targets.h"

namespace {

// Left - Wire1 - Wire2, and a rail brought in front of Wire2's right end by the test.
const char* kLevel = R"({"name": "rail", "flags": {"is3D": true},
  "boards": [{"name": "Top", "places": ["....", "...."]}],
  "groups": [
    {"name": "Left", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
      "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]},
    {"name": "Wire1", "tiles": [{"cell": [1, 0], "tileMovingType": "STATIONARY",
      "featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "LINE"}]}}]},
    {"name": "Wire2", "tiles": [{"cell": [2, 0], "tileMovingType": "STATIONARY",
      "featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "LINE"}]}}]}]})";

game::ConnectorNodeScript* RightEndOfWire2() {
  game::TileGroupScript* wire = session::GroupNamed("Wire2");
  auto* segment =
      wire ? wire->Tiles[0]->GetComponentInChildren<game::ConnectorGroupScript>() : nullptr;
  return segment ? segment->connectorNodes.back().get() : nullptr;
}

TEST(ConnectorSnapshots, AnEndsMechanismComesBackWithTheSnapshotItWasFoundIn) {
  session::Session s;
  ASSERT_TRUE(s.StartText(kLevel).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  // The rail stands there from the start, out of the end's reach (its collider off).
  engine::GameObject* board = engine::GameObject::Find("Top");
  engine::GameObject* railObject = engine::GameObject::Create("Rail", &board->transform());
  railObject->transform().SetLocalPosition({3, 0, 0});
  railObject->transform().SetLocalRotation(engine::Quaternion::identity());
  auto* rail = railObject->AddComponent<game::MovablePlaneRail>();
  // Made after the level's start: its entrance is played to its end at once.
  rail->StartAnimateLevelStart();
  engine::tween::Complete(&railObject->transform());
  engine::GameObject* collider = engine::GameObject::Create("Collider", &railObject->transform());
  collider->SetTag(game::LayersAndTags::Tag::MOVABLE_PLANE_RAIL);
  collider->AddComponent<engine::BoxCollider>()->size = content::geometry::kMechanismColliderSize;
  collider->SetActive(false);
  s.Manager()->CheckConnections(true);
  std::string error;
  const session::Snapshot before = s.TakeSnapshot(&error);
  ASSERT_TRUE(before.valid()) << error;

  collider->SetActive(true);
  s.Manager()->CheckConnections(true);
  game::ConnectorNodeScript* end = RightEndOfWire2();
  ASSERT_TRUE(end);
  ASSERT_EQ(end->GetMovablePlaneRail(), rail);
  // Out of the end's reach, the rail stays attached.
  collider->SetActive(false);
  s.Manager()->CheckConnections(true);
  ASSERT_EQ(end->GetMovablePlaneRail(), rail);
  const session::Snapshot attached = s.TakeSnapshot(&error);
  ASSERT_TRUE(attached.valid()) << error;
  EXPECT_NE(attached.key(), before.key());
  EXPECT_NE(attached.key().find("connector-end"), std::string::npos);

  ASSERT_TRUE(s.Restore(before, &error)) << error;
  EXPECT_FALSE(end->GetMovablePlaneRail());
  EXPECT_FALSE(end->isMovablePlaneRailTerminator);
  EXPECT_EQ(s.StateKey(), before.key());

  ASSERT_TRUE(s.Restore(attached, &error)) << error;
  EXPECT_EQ(end->GetMovablePlaneRail(), rail);
  EXPECT_TRUE(end->isMovablePlaneRailTerminator);
  EXPECT_EQ(s.StateKey(), attached.key());
}

}  // namespace
