// Symbols whose tiles move or turn, and symbols that end at a connector network.
#include <memory>
#include <string>

#include "engine/Physics.h"
#include "game/core/LayersAndTags.h"
#include "game/input/MovePlaceTile.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using game::EHighlightState;
using game::FeatureSymbolScript;

using SymbolMoveTest = SymbolScenarioTest;

// Looks a place up by the name of its object. A missing name is recorded as a failure and gives
// the zero vector, because googletest's fatal assertions cannot be used in a function that returns
// a value.
Vector3 PlacePosition(const session::PlayHarness& play, const std::string& name) {
  for (game::MovePlaceTile* p : play.Places())
    if (p->gameObject().name() == name) return p->transform().position();
  ADD_FAILURE() << "no place " << name;
  return {};
}

// Tells whether the manager holds the tile in its list of tiles to check again. Pointers are
// compared, so the answer is about this very tile and not about one like it.
bool Queued(game::GameManagerScript* gm, const game::TileScript* t) {
  for (const auto& q : gm->tileScriptsToCheckConnections)
    if (q.get() == t) return true;
  return false;
}

// Calls the break without moving the tile, so the state between the break and the next check can
// be seen. Both ends have to be released: a link left on the partner's side would keep that side
// from being searched.
TEST_F(SymbolMoveTest, BreakingOnMoveReleasesBothSidesAndQueuesTheFormerPartner) {
  LoadFixture("sym_pair.json");
  FeatureSymbolScript* a = Symbol(1, 0);
  FeatureSymbolScript* b = Symbol(2, 0);
  ASSERT_TRUE(a->IsOk() && b->IsOk());

  Tile(1, 0)->BreakConnectionsOnMove(true);

  game::GameManagerScript* gm = play->Manager();
  // The tile that breaks away is not queued, just the partner it leaves behind.
  EXPECT_TRUE(Queued(gm, Tile(2, 0)));
  EXPECT_FALSE(Queued(gm, Tile(1, 0)));
  EXPECT_FALSE(Record(a, "RIGHT")->connectedTile);
  EXPECT_FALSE(Record(a, "RIGHT")->wasChecked);
  EXPECT_FALSE(Record(b, "LEFT")->connectedTile);
  EXPECT_FALSE(Record(b, "LEFT")->wasChecked);
  // Both arms go dark in the break itself, before any new check has run.
  EXPECT_EQ(Arm(a, "RIGHT")->symbolState, EHighlightState::OFF);
  EXPECT_EQ(Arm(b, "LEFT")->symbolState, EHighlightState::OFF);

  // The queued partner searches again; A still stands next to it, so they pair again.
  gm->CheckConnectionsOfDisconnectingTiles();
  // The call must empty the list as it works through it, or the same tiles would be checked again
  // next time.
  EXPECT_TRUE(gm->tileScriptsToCheckConnections.empty());
  EXPECT_TRUE(b->IsOk());
  EXPECT_EQ(Record(b, "LEFT")->connectedTile.get(), a);
}

TEST_F(SymbolMoveTest, DraggingASymbolAwayAndBackBreaksAndRemakesThePair) {
  LoadFixture("sym_pair.json");
  // Held as engine::Ref across many steps and tested again before the last reads, where a raw
  // pointer could not tell whether its object still exists.
  engine::Ref<game::TileScript> ta = Tile(1, 0);
  engine::Ref<FeatureSymbolScript> a = Symbol(1, 0);
  engine::Ref<FeatureSymbolScript> b = Symbol(2, 0);
  ASSERT_TRUE(a->IsOk() && b->IsOk());

  // The way from A's cell to the place at column 0. From column 1 it leaves a gap of one cell to B
  // at column 2, and its negative brings A back.
  const Vector3 left = PlacePosition(*play, "Place_0_0") - ta->transform().position();
  play->DragTile(ta.get(), left, 10);
  // Gives the dropped tile time to settle. The position is then checked first, so a drag that
  // failed is not mistaken for a pair that failed to break.
  play->StepSeconds(0.5f);
  ASSERT_NEAR(Vector3::Distance(ta->transform().position(), PlacePosition(*play, "Place_0_0")), 0,
              1e-3f)
      << play->StateSummary();
  EXPECT_FALSE(a->IsOk());
  EXPECT_FALSE(b->IsOk());
  EXPECT_EQ(Arm(b.get(), "LEFT")->symbolState, EHighlightState::OFF);
  EXPECT_FALSE(play->IsFinished());

  // Back in place the pair is made again, and with it the level is solved.
  play->DragTile(ta.get(), -left, 10);
  // Waits for at most 60 steps and leaves as soon as the level is finished, so the check below
  // fails instead of hanging if that does not happen.
  for (int i = 0; i < 60 && !play->IsFinished(); ++i) play->Step();
  EXPECT_TRUE(play->IsFinished()) << play->StateSummary();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->IsOk());
  EXPECT_TRUE(b->IsOk());
  EXPECT_EQ(Record(b.get(), "LEFT")->connectedTile.get(), a.get());
}

// Turns an ordinary symbol and a laser, each with a partner above it, by 90 degrees and compares
// their records. Both partners are asserted before the turn, since an empty record afterwards
// would otherwise prove nothing.
TEST_F(SymbolMoveTest, AQuarterTurnKeepsPartnersUnderTheNewKeysOfOrdinarySymbolsOnly) {
  LoadText(R"({
    "name": "turn",
    "boards": [{ "name": "Top", "places": ["...", "..."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [1, 1], "featureType": "SYMBOLS", "feature": { "symbolType": "SIX" } }] },
      { "name": "Up", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "SIX" } }] },
      { "name": "L", "tiles": [{ "cell": [0, 1], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["UP", "RIGHT"] } }] },
      { "name": "LUp", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["DOWN"] } }] }
    ]
  })");
  FeatureSymbolScript* a = Symbol(1, 1);
  FeatureSymbolScript* up = Symbol(1, 0);
  FeatureSymbolScript* laser = Symbol(0, 1);
  ASSERT_TRUE(a && up && laser);
  ASSERT_EQ(Record(a, "UP")->connectedTile.get(), up);
  ASSERT_EQ(Record(laser, "UP")->connectedTile.get(), Symbol(0, 0));

  for (game::TileScript* t : {Tile(1, 1), Tile(0, 1)}) {
    // Turns the tile about its own forward axis, so it stays flat on the board while its up and
    // right sides change direction. The records are keyed by direction, so
    // ResetTileVectorsAfterRotation has to follow before they are read.
    t->transform().Rotate(t->transform().forward(), 90, engine::Space::WORLD);
    t->ResetTileVectorsAfterRotation();
  }

  // The partner of the former up side now sits under the key of the new up vector.
  ASSERT_EQ(a->tileCheckedConnectorStateDictionary.Count(), 4u);
  EXPECT_EQ(Record(a, "UP")->connectedTile.get(), up);
  for (const auto& [key, record] : a->tileCheckedConnectorStateDictionary) {
    // Every side is open again after the turn, even the one that keeps its partner, so the next
    // check searches in the new directions.
    EXPECT_FALSE(record->wasChecked);
    if (key != Key(a, "UP")) {
      EXPECT_FALSE(record->connectedTile);
    }
  }
  // A laser starts again from its sides, knowing no partner.
  ASSERT_EQ(laser->tileCheckedConnectorStateDictionary.Count(), 2u);
  // The order counts as well: the up side is the first record after the rebuild.
  EXPECT_EQ(laser->tileCheckedConnectorStateDictionary.begin()->first, Key(laser, "UP"));
  for (const auto& [key, record] : laser->tileCheckedConnectorStateDictionary) {
    EXPECT_FALSE(record->wasChecked);
    EXPECT_FALSE(record->connectedTile);
  }

  // A break after the turn still reaches the former partner.
  Tile(1, 1)->BreakConnectionsOnMove(false);
  // By now wasChecked is false on every side, so the break has to go by connectedTile. Had the
  // turn dropped the partner, nothing would lead to the tile that must be checked again.
  EXPECT_TRUE(Queued(play->Manager(), Tile(1, 0)));
  EXPECT_FALSE(Record(a, "UP")->connectedTile);
}

// The direction passed in is the searching side's key negated, and forward is the other tile's
// facing. The function is static, so a plain TEST without a level will do.
TEST(PerpendicularDirectionRule, PartnersOfAnotherFacingAnswerThroughTheSideFacingBack) {
  struct Case {
    Vector3Int direction;
    Vector3 forward;
    Vector3Int expected;
  };
  // In the three perpendicular cases the result is forward negated, whatever the direction:
  // forward (0, 0, 1) gives (0, 0, -1) for both (-1, 0, 0) and (0, 1, 0).
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},    // same facing: straight back
      {{-1, 0, 0}, {0, 0, 1}, {0, 0, -1}},  // -key with key +x, forward +z: -F
      {{0, 1, 0}, {0, 0, 1}, {0, 0, -1}},   // -key with key -y
      {{0, 0, -1}, {0, -1, 0}, {0, 1, 0}},  // -key with key +z, forward -y
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}},    // parallel: nothing to answer through
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeatureSymbolScript::CalculatePerpendicularDirectionVector(c.direction, c.forward),
              c.expected)
        << c.direction << " " << c.forward;
  }
}

// A symbol whose right side touches the end of a connector network.
class SymbolNetworkTest : public SymbolScenarioTest {
 protected:
  // Builds the network by hand around one loaded symbol. The line is made here but not given to
  // the manager; each test decides whether the manager knows it.
  void SetUp() override {
    SymbolScenarioTest::SetUp();
    LoadText(R"({
      "name": "network",
      "boards": [{ "name": "Top", "places": ["..."] }],
      "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOLS",
        "feature": { "symbolType": "CIRCLE" } }] }]
    })");
    symbol = Symbol(0, 0);
    ASSERT_TRUE(symbol);
    engine::GameObject* group = engine::GameObject::Create("ConnectorGroup");
    // The group takes the symbol's rotation before the node is made under it, so the node's box
    // lies square to the tile.
    group->transform().SetRotation(symbol->transform().rotation());
    connectorGroup = group->AddComponent<game::ConnectorGroupScript>();
    engine::GameObject* nodeObject = engine::GameObject::Create("Node", &group->transform());
    nodeObject->SetTag(game::LayersAndTags::Tag::CONNECTOR_NODE);
    // The centre lies 0.55 along the symbol's right side and the box is 0.1 wide, so it reaches
    // from 0.5 to 0.6, starting just at the edge of the cell.
    nodeObject->transform().SetPosition(symbol->transform().position() +
                                        symbol->transform().right() * 0.55f);
    nodeObject->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    node = nodeObject->AddComponent<game::ConnectorNodeScript>();
    node->connectorGroupParent = connectorGroup;
    // The node names the symbol itself as the one it connects to, so a search that leaves through
    // the right side comes back to where it began.
    node->connectedSymbol = symbol;
    line = std::make_shared<game::ConnectorCascadeLine>();
    line->AddConnectorGroup(connectorGroup);
  }

  // The scene holds these objects and the fixture just points at them. The line is a shared_ptr
  // because the manager's list holds it too.
  FeatureSymbolScript* symbol = nullptr;
  game::ConnectorGroupScript* connectorGroup = nullptr;
  game::ConnectorNodeScript* node = nullptr;
  std::shared_ptr<game::ConnectorCascadeLine> line;
};

// Sets the line's state by hand and expects it on the arm. OK gives GOOD and a conflict gives
// ERROR; with neither, the arm shows OFF_BUT_CONNECT and the symbol is neither OK nor in conflict.
TEST_F(SymbolNetworkTest, TheNetworksStateComesBackThroughTheArm) {
  struct Case {
    bool ok, conflict;
    EHighlightState arm;
    bool symbolOk, symbolConflict;
  };
  const Case cases[] = {
      {true, false, EHighlightState::GOOD, true, false},
      {false, true, EHighlightState::ERROR, false, true},
      {false, false, EHighlightState::OFF_BUT_CONNECT, false, false},
  };
  for (const Case& c : cases) {
    line->IsOK = c.ok;
    line->IsConflict = c.conflict;
    play->Manager()->connectorCascadeLines = {line};
    // Without this the second and third cases would skip the side checked in the first, and the
    // arm would keep its old state.
    Record(symbol, "RIGHT")->wasChecked = false;
    bool connected = false;
    symbol->CheckConnections(connected);
    EXPECT_TRUE(connected);
    EXPECT_EQ(Arm(symbol, "RIGHT")->symbolState, c.arm) << c.ok << c.conflict;
    EXPECT_EQ(symbol->IsOk(), c.symbolOk) << c.ok << c.conflict;
    EXPECT_EQ(symbol->IsConflict(), c.symbolConflict) << c.ok << c.conflict;
    EXPECT_TRUE(Record(symbol, "RIGHT")->wasChecked);
    // The partner on record is the symbol itself, for the network leads back to it.
    // IsOnlySelfConnected relies on this after the loop.
    EXPECT_EQ(Record(symbol, "RIGHT")->connectedTile.get(), symbol);
    ASSERT_FALSE(symbol->connectedCascadeLines.empty());
    // The latest line is looked for at the back, whatever the earlier rounds have left in the
    // list.
    EXPECT_EQ(symbol->connectedCascadeLines.back(), line);
  }
  EXPECT_TRUE(symbol->IsOnlySelfConnected());
}

TEST_F(SymbolNetworkTest, WithoutItsLineTheNodeIsLookedThrough) {
  // The node and its box still stand in the way. With no line known to the manager they leave no
  // trace on the side, which stays open for later searches.
  play->Manager()->connectorCascadeLines.clear();
  bool connected = false;
  symbol->CheckConnections(connected);
  EXPECT_FALSE(Record(symbol, "RIGHT")->wasChecked);
  EXPECT_FALSE(Record(symbol, "RIGHT")->connectedTile);
}

TEST_F(SymbolNetworkTest, BreakingAConnectionThroughTheNetworkQueuesTheSymbolsOwnTile) {
  line->IsOK = true;
  play->Manager()->connectorCascadeLines = {line};
  bool connected = false;
  symbol->CheckConnections(connected);
  ASSERT_EQ(Record(symbol, "RIGHT")->connectedTile.get(), symbol);

  // The recorded partner is queued as in a plain pair, but here that partner is the symbol itself,
  // so its own tile ends up in the list.
  symbol->BreakConnectionsOnMove(true);
  EXPECT_FALSE(Record(symbol, "RIGHT")->connectedTile);
  EXPECT_FALSE(Record(symbol, "RIGHT")->wasChecked);
  EXPECT_TRUE(Queued(play->Manager(), Tile(0, 0)));
}

}  // namespace
}  // namespace tilefold_test
