// Symbols on two faces of the block that meet at an edge, each on the cell by the edge, pair
// across it, whichever of the two searches first. The block: cubes x 0..2, y 0..-2, z 0..-2;
// the top face at y = 0.5, the right at x = 2.5, the front at z = -2.5.
#include <string>
#include <tuple>

#include "engine/Math.h"
#include "game/networks/ConnectorLineBend.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EHighlightState;
using game::FeatureSymbolScript;

struct Cell {
  const char* board;
  const char* cell;  // "col, row"
  const char* side;  // the tile's own side toward the edge
  Vector3 at;
  Vector3 across;  // world direction over the edge
};

std::string SymbolTile(const Cell& c, const char* type, bool wall) {
  return std::string(R"({"name": ")") + c.board + R"(", "board": ")" + c.board +
         R"(", "tiles": [{"cell": [)" + c.cell +
         R"(], "tileMovingType": "STATIONARY", "featureType": "SYMBOLS", "feature": {"symbolType": ")" +
         type + R"(")" + (wall ? std::string(R"(, "walls": [")") + c.side + R"("])" : "") + "}}]}";
}

std::string BlockWith(const std::string& first, const std::string& second) {
  return R"({"name": "edge", "flags": {"is3D": true}, "boards": [
      {"name": "Top", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "places": ["...", "...", "..."]},
      {"name": "Right", "position": [2.5, 0, -2], "rotation": [0, -90, 0], "places": ["...", "...", "..."]},
      {"name": "Front", "position": [0, 0, -2.5], "rotation": [0, 0, 0], "places": ["...", "...", "..."]}],
    "groups": [)" +
         first + ", " + second + "]}";
}

struct Edge {
  const char* what;
  Cell a, b;
};

const Vector3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
const Edge kEdges[] = {
    {"top and right",
     {"Top", "2, 1", "RIGHT", {2, 0.5f, -1}, kX},
     {"Right", "1, 0", "UP", {2.5f, 0, -1}, kY}},
    {"top and front",
     {"Top", "1, 2", "DOWN", {1, 0.5f, -2}, -kZ},
     {"Front", "1, 0", "UP", {1, 0, -2.5f}, kY}},
    {"right and front",
     {"Right", "0, 1", "LEFT", {2.5f, -1, -2}, -kZ},
     {"Front", "2, 1", "RIGHT", {2, -1, -2.5f}, kX}},
};

class SymbolAcrossEdgeTest : public SymbolScenarioTest {
 protected:
  FeatureSymbolScript* SymbolAt(Vector3 at) {
    game::TileScript* tile = play->TileAt(at);
    return tile ? tile->GetComponentInChildren<FeatureSymbolScript>() : nullptr;
  }
};

TEST_F(SymbolAcrossEdgeTest, SymbolsByAnEdgePairAcrossItOnEveryEdgeWhicheverSearchesFirst) {
  for (const Edge& e : kEdges) {
    for (bool aFirst : {true, false}) {
      SCOPED_TRACE(std::string(e.what) + (aFirst ? ", the first searching" : ", the second"));
      const std::string a = SymbolTile(e.a, "CIRCLE", false);
      const std::string b = SymbolTile(e.b, "CIRCLE", false);
      LoadText(aFirst ? BlockWith(a, b) : BlockWith(b, a));
      FeatureSymbolScript* sa = SymbolAt(e.a.at);
      FeatureSymbolScript* sb = SymbolAt(e.b.at);
      ASSERT_TRUE(sa && sb);
      for (auto [self, other, across] :
           {std::tuple{sa, sb, e.a.across}, std::tuple{sb, sa, e.b.across}}) {
        EXPECT_TRUE(self->IsOk());
        EXPECT_FALSE(self->IsConflict());
        game::SymbolConnectorScript* arm = self->GetSymbolConnectorByDirection(across);
        EXPECT_EQ(arm->symbolState, EHighlightState::GOOD);
        // The arm's bend carries it round the edge to its partner's.
        play->StepSeconds(0.3f);
        EXPECT_EQ(arm->connectorLineBend->transform().localScale(),
                  arm->connectorLineBend->originalScale);
        EXPECT_NE(arm->connectorLineBend->originalScale, Vector3::zero());
        game::TileCheckedConnectorState* record =
            self->tileCheckedConnectorStateDictionary.Get(game::MathHelper::ToGridPosition(across));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->connectedTile.get(), other);
      }
      EXPECT_TRUE(play->AllTilesSatisfied());
    }
  }
}

// A wall on either side of the edge parts the pair; shapes that differ meet in conflict.
TEST_F(SymbolAcrossEdgeTest, AWallOnTheEdgePartsThePairAndOtherShapesConflict) {
  for (const Edge& e : kEdges) {
    SCOPED_TRACE(e.what);
    struct Case {
      const char* what;
      std::string a, b;
      bool conflict;
    };
    const Case cases[] = {
        {"a wall on the first", SymbolTile(e.a, "CIRCLE", true), SymbolTile(e.b, "CIRCLE", false),
         false},
        {"a wall on the second", SymbolTile(e.a, "CIRCLE", false), SymbolTile(e.b, "CIRCLE", true),
         false},
        {"other shapes", SymbolTile(e.a, "CIRCLE", false), SymbolTile(e.b, "SQUARE", false), true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      LoadText(BlockWith(c.a, c.b));
      FeatureSymbolScript* sa = SymbolAt(e.a.at);
      FeatureSymbolScript* sb = SymbolAt(e.b.at);
      ASSERT_TRUE(sa && sb);
      for (FeatureSymbolScript* s : {sa, sb}) {
        EXPECT_FALSE(s->IsOk());
        EXPECT_EQ(s->IsConflict(), c.conflict);
      }
      EXPECT_EQ(sa->GetSymbolConnectorByDirection(e.a.across)->symbolState,
                c.conflict ? EHighlightState::ERROR : EHighlightState::OFF);
    }
  }
}

}  // namespace
}  // namespace tilefold_test
