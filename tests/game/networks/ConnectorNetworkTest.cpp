// Connector networks as the player meets them: lines of connector tiles between symbols,
// their state, what moving a connector tile does to them, and their rebuilding in every check.
#include <algorithm>
#include <string>

#include "engine/Math.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorLineStart.h"
#include "game/symbols/TileCheckedConnectorState.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::ConnectorCascadeLine;
using game::ConnectorGroupScript;
using game::EHighlightState;
using game::FeatureSymbolScript;
using nlohmann::json;

using ConnectorNetworkTest = ConnectorScenarioTest;

Vector3 Between(game::TileScript* from, game::TileScript* to) {
  return (to->transform().position() - from->transform().position()).normalized();
}

// con_line: Left (circle) - Wire1 - Wire2 - Wire3 - Right (circle) in a row, and below them a
// network of two tiles that touches no symbol. Variations of it differ only in their data.
TEST_F(ConnectorNetworkTest, TheSymbolsAtALinesEndsDecideItsState) {
  struct Case {
    const char* what;
    void (*change)(json&);
    EHighlightState state;
    bool symbolsOk, symbolsConflict;
    size_t terminators;
  };
  const Case cases[] = {
      {"two circles", [](json&) {}, EHighlightState::GOOD, true, false, 2},
      {"a circle and a square",
       [](json& l) { GroupOf(l, "Right")["tiles"][0]["feature"]["symbolType"] = "SQUARE"; },
       EHighlightState::ERROR, false, true, 2},
      {"one circle", [](json& l) { RemoveGroup(l, "Right"); }, EHighlightState::OFF_BUT_CONNECT,
       false, false, 1},
      // The wall cuts the line off from the left circle: the line keeps one symbol.
      {"a wall between the left circle and the line",
       [](json& l) { GroupOf(l, "Left")["tiles"][0]["feature"]["walls"] = {"RIGHT"}; },
       EHighlightState::OFF_BUT_CONNECT, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json level = ConnectorLevel("con_line");
    c.change(level);
    LoadText(level.dump());
    ASSERT_EQ(Lines().size(), 1u) << play->StateSummary();
    ConnectorCascadeLine* line = Lines().front().get();
    // One line for the three features of the network, each group listed once.
    ASSERT_EQ(line->ConnectorGroups.size(), 3u);
    for (const char* wire : {"Wire1", "Wire2", "Wire3"}) {
      EXPECT_TRUE(line->ContainsConnectorGroup(SegmentOf(wire))) << wire;
      EXPECT_EQ(Drawn(SegmentOf(wire)), StateMaterial(c.state)) << wire;
    }
    EXPECT_EQ(line->terminatorNodesWithSymbol.size(), c.terminators);
    EXPECT_EQ(line->IsOK, c.state == EHighlightState::GOOD);
    EXPECT_EQ(line->IsConflict, c.state == EHighlightState::ERROR);

    for (const char* name : {"Left", "Right"}) {
      FeatureSymbolScript* symbol = SymbolOf(name);
      if (!symbol) continue;
      SCOPED_TRACE(name);
      EXPECT_EQ(symbol->IsOk(), c.symbolsOk);
      EXPECT_EQ(symbol->IsConflict(), c.symbolsConflict);
      const Vector3 towardsLine =
          Between(Tile(name), Tile(std::string(name) == "Left" ? "Wire1" : "Wire3"));
      const bool attached = std::any_of(
          line->terminatorNodesWithSymbol.begin(), line->terminatorNodesWithSymbol.end(),
          [&](const auto& n) { return n->connectedSymbol.get() == symbol; });
      game::SymbolConnectorScript* arm = ArmTowards(symbol, towardsLine);
      ASSERT_TRUE(arm);
      if (!attached) {
        EXPECT_EQ(arm->symbolState, EHighlightState::OFF);
        continue;
      }
      // The line is the symbol's partner on that side.
      EXPECT_EQ(arm->symbolState, c.state);
      const game::TileCheckedConnectorState* record =
          symbol->tileCheckedConnectorStateDictionary.Get(
              game::MathHelper::ToGridPosition(towardsLine));
      ASSERT_TRUE(record);
      EXPECT_TRUE(record->wasChecked);
      EXPECT_EQ(record->connectedTile.get(), symbol);
      ASSERT_EQ(symbol->connectedCascadeLines.size(), 1u);
      EXPECT_EQ(symbol->connectedCascadeLines.front().get(), line);
    }
    // Connector tiles never hold the finish up.
    EXPECT_EQ(play->AllTilesSatisfied(), c.symbolsOk);
    // The network without a symbol is not registered and stays unlit.
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(LineOf(SegmentOf("Spare", i)));
      EXPECT_EQ(Drawn(SegmentOf("Spare", i)), StateMaterial(EHighlightState::OFF_BUT_CONNECT));
    }
  }
}

TEST_F(ConnectorNetworkTest, ABranchToASymbolOfAnotherShapeTurnsTheWholeLineRed) {
  for (const char* south : {"CIRCLE", "SQUARE"}) {
    SCOPED_TRACE(south);
    json level = ConnectorLevel("con_branch");
    GroupOf(level, "South")["tiles"][0]["feature"]["symbolType"] = south;
    LoadText(level.dump());
    const bool same = std::string(south) == "CIRCLE";
    ASSERT_EQ(Lines().size(), 1u);
    ConnectorCascadeLine* line = Lines().front().get();
    EXPECT_EQ(line->ConnectorGroups.size(), 4u);
    EXPECT_EQ(line->terminatorNodesWithSymbol.size(), 3u);
    EXPECT_EQ(line->IsConflict, !same);
    for (const char* name : {"West", "East", "South"}) {
      EXPECT_EQ(SymbolOf(name)->IsOk(), same) << name;
      EXPECT_EQ(SymbolOf(name)->IsConflict(), !same) << name;
    }
    EXPECT_EQ(Drawn(SegmentOf("Wires", 1)),
              StateMaterial(same ? EHighlightState::GOOD : EHighlightState::ERROR));
  }
}

// Moving the middle connector tile away breaks the line in two; each half keeps one symbol,
// lights no more, and the symbols lose the line as their partner. Put back, it lights again.
TEST_F(ConnectorNetworkTest, MovingAConnectorTileOutOfTheLineUnlightsItAndBackRelightsIt) {
  LoadFixture("con_line");
  ASSERT_TRUE(Lines().size() == 1 && Lines().front()->IsOK);
  FeatureSymbolScript* left = SymbolOf("Left");
  FeatureSymbolScript* right = SymbolOf("Right");
  const Vector3 leftTowardsLine = Between(Tile("Left"), Tile("Wire1"));

  DragToCell("Wire2", "Top", 2, 1);
  // Two one-symbol lines, and the moved tile in the symbol-less network below.
  ASSERT_EQ(Lines().size(), 2u) << play->StateSummary();
  EXPECT_EQ(LineOf(SegmentOf("Wire1")), Lines()[0].get());
  EXPECT_EQ(LineOf(SegmentOf("Wire3")), Lines()[1].get());
  for (const auto& line : Lines()) {
    EXPECT_EQ(line->ConnectorGroups.size(), 1u);
    EXPECT_FALSE(line->IsOK || line->IsConflict);
  }
  EXPECT_FALSE(LineOf(SegmentOf("Wire2")));
  EXPECT_EQ(Drawn(SegmentOf("Wire2")), StateMaterial(EHighlightState::OFF_BUT_CONNECT));
  EXPECT_TRUE(SegmentOf("Wire2")->connectorNodes[0]->connectedNodeScript);
  for (FeatureSymbolScript* s : {left, right}) {
    EXPECT_FALSE(s->IsOk());
    EXPECT_FALSE(s->IsConflict());
  }
  EXPECT_EQ(ArmTowards(left, leftTowardsLine)->symbolState, EHighlightState::OFF_BUT_CONNECT);
  EXPECT_FALSE(play->IsFinished());

  DragToCell("Wire2", "Top", 2, 0);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines().front()->IsOK);
  EXPECT_EQ(Lines().front()->ConnectorGroups.size(), 3u);
  EXPECT_TRUE(left->IsOk() && right->IsOk());
  EXPECT_EQ(ArmTowards(left, leftTowardsLine)->symbolState, EHighlightState::GOOD);
  EXPECT_TRUE(play->IsFinished());
}

// A connector tile that touched a symbol lets go of it as soon as it moves: the symbol's arm
// towards it hides, its record on that side is cleared and its tile waits for a new search.
TEST_F(ConnectorNetworkTest, MovingAConnectorTileReleasesTheSymbolItTouched) {
  json level = ConnectorLevel("con_line");
  GroupOf(level, "Wire1")["tiles"][0]["tileMovingType"] = "MOVABLE";
  LoadText(level.dump());
  FeatureSymbolScript* left = SymbolOf("Left");
  const Vector3 towardsLine = Between(Tile("Left"), Tile("Wire1"));
  ASSERT_TRUE(left->IsOk());

  Tile("Wire1")->BreakConnectionsOnMove(true);
  game::TileCheckedConnectorState* record =
      left->tileCheckedConnectorStateDictionary.Get(game::MathHelper::ToGridPosition(towardsLine));
  EXPECT_FALSE(record->wasChecked);
  EXPECT_FALSE(record->connectedTile);
  EXPECT_EQ(ArmTowards(left, towardsLine)->symbolState, EHighlightState::OFF);
  const auto& queue = play->Manager()->tileScriptsToCheckConnections;
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(),
                          [&](const auto& t) { return t.get() == Tile("Left"); }));
  for (const auto& node : SegmentOf("Wire1")->connectorNodes) {
    EXPECT_FALSE(node->connectedSymbol);
    EXPECT_FALSE(node->connectedNodeScript);
  }
  // The next check finds the line where it is.
  play->Manager()->CheckConnections(true);
  EXPECT_TRUE(left->IsOk());
}

// Symbols whose only arm faces the line: once the line is broken they must not keep the
// satisfied state the lit line gave them, or the level would finish with its line broken.
TEST_F(ConnectorNetworkTest, SymbolsWithOneArmAreNotSatisfiedByABrokenLine) {
  json level = ConnectorLevel("con_line");
  GroupOf(level, "Left")["tiles"][0]["feature"]["arms"] = {"RIGHT"};
  GroupOf(level, "Right")["tiles"][0]["feature"]["arms"] = {"LEFT"};
  // The moved tile must not land in another network.
  RemoveGroup(level, "Spare");
  LoadText(level.dump());
  ASSERT_TRUE(SymbolOf("Left")->IsOk() && SymbolOf("Right")->IsOk());

  DragToCell("Wire2", "Top", 2, 1);
  for (const char* name : {"Left", "Right"}) {
    EXPECT_FALSE(SymbolOf(name)->IsOk()) << name;
    EXPECT_FALSE(SymbolOf(name)->IsConflict()) << name;
  }
  EXPECT_FALSE(play->AllTilesSatisfied());
  EXPECT_FALSE(play->IsFinished());
}

// Lines live for one check: after every move the list holds exactly the networks that touch
// a symbol, each with its groups of now, and no group in two lines.
TEST_F(ConnectorNetworkTest, EveryCheckRebuildsTheLinesFromScratch) {
  LoadFixture("con_line");
  const std::pair<int, int> cells[] = {{2, 1}, {3, 1}, {2, 1}, {2, 0}};
  for (auto [col, row] : cells) {
    SCOPED_TRACE(std::to_string(col) + ", " + std::to_string(row));
    DragToCell("Wire2", "Top", col, row);
    std::vector<ConnectorGroupScript*> seen;
    for (const auto& line : Lines()) {
      bool anySymbol = false;
      for (const auto& g : line->ConnectorGroups) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), g.get()), 0) << g->gameObject().name();
        seen.push_back(g.get());
        anySymbol = anySymbol || g->HasAnySymbolAttached();
      }
      EXPECT_TRUE(anySymbol);
    }
    // Every segment of a symbol's network is in a line; every other one shows unlit.
    for (game::ConnectorGroupScript* g :
         engine::GameObject::FindObjectsOfType<game::ConnectorGroupScript>()) {
      if (!LineOf(g)) {
        EXPECT_EQ(Drawn(g), StateMaterial(EHighlightState::OFF_BUT_CONNECT));
      }
    }
    EXPECT_EQ(Lines().size(), row == 0 ? 1u : 2u);
  }
  EXPECT_TRUE(Lines().front()->IsOK);
}

// A line that leaves a symbol and comes back to its other side touches one symbol twice: it
// stays unlit and the symbol is not satisfied by itself.
TEST_F(ConnectorNetworkTest, ALineLoopedBackToItsOnlySymbolStaysUnlit) {
  LoadFixture("con_self_loop");
  ASSERT_EQ(Lines().size(), 1u);
  const ConnectorCascadeLine* line = Lines().front().get();
  EXPECT_EQ(line->ConnectorGroups.size(), 5u);
  EXPECT_EQ(line->terminatorNodesWithSymbol.size(), 2u);
  EXPECT_FALSE(line->IsOK || line->IsConflict);
  EXPECT_FALSE(SymbolOf("Lone")->IsOk());
  EXPECT_EQ(Drawn(SegmentOf("Loop", 2)), StateMaterial(EHighlightState::OFF_BUT_CONNECT));
  EXPECT_FALSE(play->AllTilesSatisfied());
}

TEST_F(ConnectorNetworkTest, AClosedLoopIsWalkedOnceWithEveryGroupListedOnce) {
  LoadFixture("con_loop");
  ASSERT_EQ(Lines().size(), 1u);
  ConnectorCascadeLine* line = Lines().front().get();
  EXPECT_EQ(line->ConnectorGroups.size(), 4u);
  EXPECT_EQ(line->terminatorNodesWithSymbol.size(), 2u);
  EXPECT_TRUE(line->IsOK);
  EXPECT_TRUE(play->AllTilesSatisfied());
}

// A connector tile that turns in place: a quarter turn takes its line off one network's axis
// and onto the other's, and the lines follow at the turn's end.
TEST_F(ConnectorNetworkTest, TurningAConnectorTileInPlaceMovesItsLineFromOneNetworkToTheOther) {
  json level = ConnectorLevel("con_line");
  auto& wire2 = GroupOf(level, "Wire2")["tiles"][0];
  wire2["tileMovingType"] = "UNMOVABLE_ROTABLE";
  wire2["feature"]["segments"][0]["turn"] = 90;
  LoadText(level.dump());
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_FALSE(SymbolOf("Left")->IsOk());

  play->ClickTile(Tile("Wire2"));
  play->StepSeconds(1.0f);
  ASSERT_EQ(Lines().size(), 1u) << play->StateSummary();
  EXPECT_TRUE(Lines().front()->IsOK);
  EXPECT_EQ(Lines().front()->ConnectorGroups.size(), 3u);
  EXPECT_TRUE(SymbolOf("Left")->IsOk() && SymbolOf("Right")->IsOk());
  EXPECT_TRUE(play->IsFinished());
}

}  // namespace
}  // namespace tilefold_test
