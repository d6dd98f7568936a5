// Connector tiles from level files: every setting checked where it stands, and the structure
// the networks are walked through.
#include <string>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using ConnectorLevelFileTest = ConnectorScenarioTest;

// Wraps a feature's JSON in a level with a single tile. The text is spliced in as it stands, so it
// must be a complete JSON value. The tile is the first of the first group, which is why reported
// paths start with /groups/0/tiles/0/feature.
std::string ConnectorTile(const std::string& feature) {
  return R"({"name": "bad", "flags": {"is3D": true}, "boards": [{"name": "Top", "places": ["..."]}],
    "groups": [{"name": "C", "tiles": [{"cell": [1, 0], "featureType": "CONNECTORS", "feature": )" +
         feature + "}]}]}";
}

TEST_F(ConnectorLevelFileTest, BadSettingsAreReportedWhereTheyStand) {
  struct Case {
    const char* feature;
    // Matched as a substring of the message, so the tail of the path is enough; the first case
    // spells out the full path.
    const char* where;
    const char* what;
  };
  // Each feature breaks one rule. Sides are named as they lie after the turn: a LINE turned by 90
  // does end at UP, so the fault reported there is the repeat at index 1. When two segments claim
  // one side, the later one is blamed: LINE already ends at RIGHT, so the CORNER at index 1 is
  // reported.
  const Case cases[] = {
      {R"({})", "/groups/0/tiles/0/feature/segments", "missing"},
      {R"({"segments": []})", "/feature/segments", "1 to 4"},
      {R"({"segments": {"connectorMeshType": "LINE"}})", "/feature/segments", "array"},
      {R"({"segments": [{}]})", "/feature/segments/0/connectorMeshType", "missing"},
      {R"({"segments": [{"connectorMeshType": "ZIGZAG"}]})",
       "/feature/segments/0/connectorMeshType", "ZIGZAG"},
      {R"({"segments": [{"connectorMeshType": "LINE", "turn": 45}]})", "/feature/segments/0/turn",
       "multiple of 90"},
      {R"({"segments": [{"connectorMeshType": "LINE", "colour": "red"}]})",
       "/feature/segments/0/colour", "unknown"},
      {R"({"segments": [{"connectorMeshType": "CORNER", "nodes": ["LEFT"]}]})",
       "/feature/segments/0/nodes/0", "no end at LEFT (its ends: RIGHT, DOWN)"},
      {R"({"segments": [{"connectorMeshType": "LINE", "turn": 90, "nodes": ["UP", "UP"]}]})",
       "/feature/segments/0/nodes/1", "twice"},
      {R"({"segments": [{"connectorMeshType": "LINE"}, {"connectorMeshType": "CORNER"}]})",
       "/feature/segments/1", "ends at RIGHT already"},
      {R"({"segments": [{"connectorMeshType": "LINE"}], "dontCheckInvisibleMask": 1})",
       "/feature/dontCheckInvisibleMask", "true or false"},
      {R"({"segments": [{"connectorMeshType": "LINE"}], "walls": ["UP"]})", "/feature/walls",
       "unknown"},
  };
  content::RegisterAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    content::LevelData level;
    auto r = content::ParseLevelText(ConnectorTile(c.feature), "bad.json", level);
    // A level that parses ends the whole test here, since there would be no error message to
    // search.
    ASSERT_FALSE(r.ok());
    const std::string message = r.Message();
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
}

// Each segment is a group under the tile's connector feature; its nodes sit on the edges its
// ends reach after the turn, right vectors out across them, and only those the file keeps
// are active.
TEST_F(ConnectorLevelFileTest, SegmentsBecomeGroupsWithTheirNodesOnTheEdgesTheyReach) {
  // The two segments can share the tile because their ends don't meet: the turned THREE takes
  // down, left and up, which leaves right for the half line.
  LoadText(ConnectorTile(R"({"segments": [
      {"connectorMeshType": "THREE", "turn": 90},
      {"connectorMeshType": "LINE_HALF", "turn": 180, "nodes": ["RIGHT"]}]})"));
  game::TileScript* tile = Tile("C");
  auto* feature = tile->GetComponentInChildren<game::FeatureConnectorScript>();
  ASSERT_TRUE(feature);
  // The cast to the interface makes both sides the same pointer type before they are compared.
  EXPECT_EQ(tile->featureInterface.get(), static_cast<game::IFeature*>(feature));
  ASSERT_EQ(feature->connectorGroups.size(), 2u);
  // With several segments, the tile's own shortcut refers to the first one's group.
  EXPECT_EQ(tile->connectorGroupScript.get(), feature->connectorGroups[0].get());

  struct Expected {
    game::EConnectorMeshType type;
    // Order matters, as the nodes are compared by index. A quarter turn takes (x, y) to (-y, x),
    // so THREE's left end (-1, 0) comes first as down (0, -1).
    std::vector<engine::Vector3> ends;  // the tile's own sides
  };
  // THREE (left, up, right) turned a quarter: down, left, up. The half line turned half round
  // keeps only the end that now lies right.
  const Expected expected[] = {
      {game::EConnectorMeshType::THREE, {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}}},
      {game::EConnectorMeshType::LINE_HALF, {{1, 0, 0}}},
  };
  for (size_t g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    game::ConnectorGroupScript* group = feature->connectorGroups[g].get();
    EXPECT_EQ(group->GetConnectorMeshType(), expected[g].type);
    // Stops before the indexing below could run past the nodes. The half line must list one node,
    // so an end the file drops is not in the list.
    ASSERT_EQ(group->connectorNodes.size(), expected[g].ends.size());
    for (size_t i = 0; i < expected[g].ends.size(); ++i) {
      game::ConnectorNodeScript* node = group->connectorNodes[i].get();
      // The expected sides are in the tile's own axes, while node vectors and positions are in
      // world space.
      const engine::Vector3 side = tile->transform().TransformDirection(expected[g].ends[i]);
      EXPECT_TRUE(game::MathHelper::CompareVectorsRoundTo(node->transform().right(), side, 1));
      // A node sits half a unit from the tile's centre, on the border with the next cell.
      EXPECT_NEAR(engine::Vector3::Distance(node->transform().position(),
                                            tile->transform().position() + side * 0.5f),
                  0, 1e-4f);
      EXPECT_TRUE(node->gameObject().CompareTag(game::LayersAndTags::Tag::CONNECTOR_NODE));
      EXPECT_EQ(node->tileParent.get(), tile);
      EXPECT_EQ(node->connectorGroupParent.get(), group);
      EXPECT_TRUE(node->collider);
    }
    // One mesh draws the whole segment, whether it has three ends or one.
    EXPECT_EQ(group->connectorMeshesArray.size(), 1u);
  }
}

}  // namespace
}  // namespace tilefold_test
