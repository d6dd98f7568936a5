// Lines over the edge where two faces of a block meet: the segment ends on the two cells by
// the edge link across it, and an end by the edge reaches the symbol on the other face. The
// block: cubes x 0..2, y 0..-2, z 0..-2; the top face at y = 0.5, the right at x = 2.5, the
// front at z = -2.5.
#include <string>

#include "engine/Math.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorLineBend.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EHighlightState;

struct Cell {
  const char* board;
  const char* cell;  // "col, row"
  int turn;          // a line along the way to the edge
};

// Over an edge: a symbol, a connector by the edge on one face; on the other face either a
// connector by the edge and a symbol further in, or the symbol right by the edge.
struct Edge {
  const char* what;
  Cell symbolA, wireA, wireB, symbolB, symbolByTheEdge;
};

const Edge kEdges[] = {
    {"top and right",
     {"Top", "1, 1", 0},
     {"Top", "2, 1", 0},
     {"Right", "1, 0", 90},
     {"Right", "1, 1", 0},
     {"Right", "1, 0", 0}},
    {"top and front",
     {"Top", "1, 1", 0},
     {"Top", "1, 2", 90},
     {"Front", "1, 0", 90},
     {"Front", "1, 1", 0},
     {"Front", "1, 0", 0}},
    {"right and front",
     {"Right", "1, 1", 0},
     {"Right", "0, 1", 0},
     {"Front", "2, 1", 0},
     {"Front", "1, 1", 0},
     {"Front", "2, 1", 0}},
};

std::string At(const Cell& c) {
  return R"("board": ")" + std::string(c.board) + R"(", "tiles": [{"cell": [)" + c.cell +
         R"(], "tileMovingType": "STATIONARY", )";
}
std::string SymbolGroup(const char* name, const Cell& c) {
  return R"({"name": ")" + std::string(name) + R"(", )" + At(c) +
         R"("featureType": "SYMBOLS", "feature": {"symbolType": "HEXA"}}]})";
}
std::string WireGroup(const char* name, const Cell& c) {
  return R"({"name": ")" + std::string(name) + R"(", )" + At(c) +
         R"("featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "LINE", "turn": )" +
         std::to_string(c.turn) + "}]}}]}";
}
std::string Block(const std::string& groups) {
  return R"({"name": "edge", "flags": {"is3D": true}, "boards": [
      {"name": "Top", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "places": ["...", "...", "..."]},
      {"name": "Right", "position": [2.5, 0, -2], "rotation": [0, -90, 0], "places": ["...", "...", "..."]},
      {"name": "Front", "position": [0, 0, -2.5], "rotation": [0, 0, 0], "places": ["...", "...", "..."]}],
    "groups": [)" +
         groups + "]}";
}

using ConnectorAcrossEdgeTest = ConnectorScenarioTest;

TEST_F(ConnectorAcrossEdgeTest, EndsOnTheTwoCellsByAnEdgeLinkAcrossItAndTheBendsShowTheLine) {
  for (const Edge& e : kEdges) {
    SCOPED_TRACE(e.what);
    LoadText(Block(SymbolGroup("A", e.symbolA) + ", " + WireGroup("WireA", e.wireA) + ", " +
                   WireGroup("WireB", e.wireB) + ", " + SymbolGroup("B", e.symbolB)));
    ASSERT_EQ(Lines().size(), 1u) << play->StateSummary();
    game::ConnectorCascadeLine* line = Lines().front().get();
    EXPECT_EQ(line->ConnectorGroups.size(), 2u);
    EXPECT_TRUE(line->IsOK);
    EXPECT_TRUE(SymbolOf("A")->IsOk());
    EXPECT_TRUE(SymbolOf("B")->IsOk());

    // The two ends at the edge are linked both ways, and each bends the line round it.
    game::ConnectorNodeScript* atEdge = nullptr;
    for (const auto& node : SegmentOf("WireA")->connectorNodes)
      if (node->connectedNodeScript) atEdge = node.get();
    ASSERT_TRUE(atEdge);
    game::ConnectorNodeScript* other = atEdge->connectedNodeScript.get();
    EXPECT_EQ(other->connectorGroupParent.get(), SegmentOf("WireB"));
    EXPECT_EQ(other->connectedNodeScript.get(), atEdge);
    EXPECT_FALSE(game::MathHelper::CompareVectorsRoundTo(atEdge->transform().forward(),
                                                         other->transform().forward(), 1));
    play->StepSeconds(0.3f);
    for (game::ConnectorNodeScript* n : {atEdge, other}) {
      game::ConnectorLineBend* bend = n->connectorLineBend.get();
      ASSERT_TRUE(bend);
      EXPECT_EQ(bend->transform().localScale(), bend->originalScale);
      EXPECT_EQ(bend->meshRenderer->drawnMaterial(0), StateMaterial(EHighlightState::GOOD));
    }
    // Ends that meet on one face keep their bends out of sight.
    for (const auto& node : SegmentOf("WireA")->connectorNodes)
      if (node.get() != atEdge) {
        EXPECT_EQ(node->connectorLineBend->transform().localScale(), Vector3::zero());
      }
  }
}

TEST_F(ConnectorAcrossEdgeTest, AnEndByTheEdgeReachesTheSymbolOnTheOtherFace) {
  for (const Edge& e : kEdges) {
    SCOPED_TRACE(e.what);
    LoadText(Block(SymbolGroup("A", e.symbolA) + ", " + WireGroup("WireA", e.wireA) + ", " +
                   SymbolGroup("B", e.symbolByTheEdge)));
    ASSERT_EQ(Lines().size(), 1u) << play->StateSummary();
    EXPECT_EQ(Lines().front()->terminatorNodesWithSymbol.size(), 2u);
    EXPECT_TRUE(Lines().front()->IsOK);
    game::FeatureSymbolScript* b = SymbolOf("B");
    EXPECT_TRUE(b->IsOk());
    // B's arm reaches round the edge with its bend.
    play->StepSeconds(0.3f);
    bool bent = false;
    for (const auto& arm : b->symbolConnectors)
      if (arm->symbolState == EHighlightState::GOOD)
        bent = arm->connectorLineBend->transform().localScale() ==
               arm->connectorLineBend->originalScale;
    EXPECT_TRUE(bent);
  }
}

}  // namespace
}  // namespace tilefold_test
