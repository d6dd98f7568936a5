// A line end that points at a multi-plane rotator or a movable plane rail attaches it for good,
// and the line powers it while the symbols at its ends are satisfied.
#include <string>

#include "content/Geometry.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "game/core/LayersAndTags.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using game::EHighlightState;
using Tag = game::LayersAndTags::Tag;

// Left - Wire1 - Wire2 - (a mechanism at [3, 0]); Left's partner below it satisfies it.
const char* kLevel = R"({"name": "mech", "flags": {"is3D": true},
  "boards": [{"name": "Top", "places": ["....", "...."]}],
  "groups": [
    {"name": "Left", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
      "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]},
    {"name": "Partner", "tiles": [{"cell": [0, 1], "tileMovingType": "STATIONARY",
      "featureType": "SYMBOLS", "feature": {"symbolType": "CIRCLE"}}]},
    {"name": "Wire1", "tiles": [{"cell": [1, 0], "tileMovingType": "STATIONARY",
      "featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "LINE"}]}}]},
    {"name": "Wire2", "tiles": [{"cell": [2, 0], "tileMovingType": "STATIONARY",
      "featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "LINE"}]}}]}]})";

class ConnectorMechanismTest : public ConnectorScenarioTest {
 protected:
  // The mechanism's component on an object at the cell, its collider a child, as the
  // mechanisms' levels lay them out.
  template <class T>
  T* AddMechanism(const char* tag) {
    engine::GameObject* board = engine::GameObject::Find("Top");
    engine::GameObject* go = engine::GameObject::Create("Mechanism", &board->transform());
    go->transform().SetLocalPosition({3, 0, 0});
    go->transform().SetLocalRotation(engine::Quaternion::identity());
    T* mechanism = go->AddComponent<T>();
    // Made after the level's start: its entrance is played to its end at once.
    mechanism->StartAnimateLevelStart();
    engine::tween::Complete(&go->transform());
    engine::GameObject* collider = engine::GameObject::Create("Collider", &go->transform());
    collider->SetTag(tag);
    collider->AddComponent<engine::BoxCollider>()->size = content::geometry::kMechanismColliderSize;
    mechanismObject = go;
    return mechanism;
  }
  void Check() { play->Manager()->CheckConnections(true); }
  game::ConnectorNodeScript* EndAtTheMechanism() {
    return SegmentOf("Wire2")->connectorNodes.back().get();
  }
  // The partner takes another shape; its pairing is searched again.
  void SetPartner(game::ESymbolType type) {
    SymbolOf("Partner")->symbolType = type;
    SymbolOf("Partner")->BreakConnectionsOnMove(true);
  }
  engine::GameObject* mechanismObject = nullptr;
};

TEST_F(ConnectorMechanismTest, ARotatorTurnsWhileTheLinesSymbolsAreSatisfiedAndBackOnAConflict) {
  LoadText(kLevel);
  auto* rotator = AddMechanism<game::MultiPlaneRotatorConnector>(Tag::MULTI_PLANE_ROTATOR_COLLIDER);
  Check();
  game::ConnectorNodeScript* end = EndAtTheMechanism();
  EXPECT_EQ(end->GetMultiPlaneRotator(), rotator);
  EXPECT_TRUE(end->isMultiPlaneConnectorTerminator);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines().front()->isMultiPlaneRotatorConnected);
  EXPECT_TRUE(rotator->isRotated);
  EXPECT_EQ(Drawn(SegmentOf("Wire1")), StateMaterial(EHighlightState::GOOD));
  EXPECT_EQ(Arm(SymbolOf("Left"), "RIGHT")->symbolState, EHighlightState::GOOD);

  SetPartner(game::ESymbolType::SQUARE);
  Check();
  EXPECT_TRUE(SymbolOf("Left")->IsConflict());
  EXPECT_FALSE(rotator->isRotated);
  EXPECT_EQ(Drawn(SegmentOf("Wire1")), StateMaterial(EHighlightState::ERROR));
  EXPECT_EQ(Arm(SymbolOf("Left"), "RIGHT")->symbolState, EHighlightState::ERROR);
}

TEST_F(ConnectorMechanismTest, ARailSlidesWhileTheLinesSymbolsAreSatisfiedAndGoesBackUnlit) {
  LoadText(kLevel);
  auto* rail = AddMechanism<game::MovablePlaneRail>(Tag::MOVABLE_PLANE_RAIL);
  Check();
  EXPECT_EQ(EndAtTheMechanism()->GetMovablePlaneRail(), rail);
  EXPECT_TRUE(rail->isMoved);
  EXPECT_EQ(Drawn(SegmentOf("Wire2")), StateMaterial(EHighlightState::GOOD));

  // A conflict does not show as an error on a rail's line: it only unpowers the rail.
  SetPartner(game::ESymbolType::SQUARE);
  Check();
  EXPECT_FALSE(rail->isMoved);
  EXPECT_EQ(Drawn(SegmentOf("Wire2")), StateMaterial(EHighlightState::OFF_BUT_CONNECT));
  EXPECT_EQ(Arm(SymbolOf("Left"), "RIGHT")->symbolState, EHighlightState::OFF_BUT_CONNECT);

  SetPartner(game::ESymbolType::CIRCLE);
  Check();
  EXPECT_TRUE(rail->isMoved);
}

// Once found, a mechanism stays attached to the end, even when nothing is in front of the end
// any more; and a line that loses all its symbols turns its mechanisms back.
TEST_F(ConnectorMechanismTest, AMechanismStaysAttachedAndAnUnregisteredLineTurnsItBack) {
  LoadText(kLevel);
  auto* rotator = AddMechanism<game::MultiPlaneRotatorConnector>(Tag::MULTI_PLANE_ROTATOR_COLLIDER);
  Check();
  ASSERT_TRUE(rotator->isRotated);
  mechanismObject->transform().Find("Collider")->gameObject().SetActive(false);
  Check();
  EXPECT_EQ(EndAtTheMechanism()->GetMultiPlaneRotator(), rotator);
  EXPECT_TRUE(rotator->isRotated);

  // Without the left symbol the network is registered no more.
  Tile("Left")->BreakConnectionsOnMove(true);
  Tile("Left")->TileGroupParent->gameObject().SetActive(false);
  Check();
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(rotator->isRotated);
  checkBoardAfterwards = false;  // a tile was taken off the board by hand
}

}  // namespace
}  // namespace tilefold_test
