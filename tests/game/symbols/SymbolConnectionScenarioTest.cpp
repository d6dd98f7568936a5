// Symbols meeting their neighbours in levels loaded from files.
#include <string>

#include "engine/Audio.h"
#include "engine/Physics.h"
#include "game/core/AudioConfig.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "tests/TestData.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using game::EHighlightState;
using game::FeatureSymbolScript;

using SymbolConnectionTest = SymbolScenarioTest;

// Loads two symbols side by side at columns 1 and 2 of row 0 and reads the outcome in three places
// that must agree: each symbol's flags, the states of its arms, and the record it keeps per side.
TEST_F(SymbolConnectionTest, NeighboursOfTheSameTypeInDifferentGroupsBothEndOk) {
  LoadFixture("sym_pair.json");
  FeatureSymbolScript* a = Symbol(1, 0);
  FeatureSymbolScript* b = Symbol(2, 0);
  ASSERT_TRUE(a && b);

  EXPECT_TRUE(a->IsOk());
  EXPECT_FALSE(a->IsConflict());
  EXPECT_TRUE(b->IsOk());
  EXPECT_FALSE(b->IsConflict());
  // Only the two arms that face each other turn GOOD. The loop below holds A's three other arms at
  // OFF, so a hit on one side must not light the whole symbol.
  EXPECT_EQ(Arm(a, "RIGHT")->symbolState, EHighlightState::GOOD);
  EXPECT_EQ(Arm(b, "LEFT")->symbolState, EHighlightState::GOOD);
  for (const char* side : {"UP", "DOWN", "LEFT"})
    EXPECT_EQ(Arm(a, side)->symbolState, EHighlightState::OFF) << side;

  // Each remembers the other, so a later check does not search that side again.
  ASSERT_TRUE(Record(a, "RIGHT") && Record(b, "LEFT"));
  // connectedTile refers to the partner's FeatureSymbolScript, not to its TileScript, which is why
  // it is compared with b itself.
  EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), b);
  EXPECT_TRUE(Record(a, "RIGHT")->wasChecked);
  EXPECT_EQ(Record(b, "LEFT")->connectedTile.get(), a);
  // A side that met nothing stays unchecked, so a neighbour that arrives later can still be found
  // by the next check.
  EXPECT_FALSE(Record(a, "UP")->wasChecked);
  EXPECT_FALSE(Record(a, "UP")->connectedTile);
  EXPECT_TRUE(play->AllTilesSatisfied());
}

// A neighbour in the symbol's own group counts as no partner at all. Both flags stay false, so the
// result is neutral and not a conflict.
TEST_F(SymbolConnectionTest, TheSamePairInsideOneGroupNeverPairs) {
  LoadFixture("sym_pair_one_group.json");
  FeatureSymbolScript* a = Symbol(1, 0);
  FeatureSymbolScript* b = Symbol(2, 0);
  ASSERT_TRUE(a && b);

  for (FeatureSymbolScript* s : {a, b}) {
    EXPECT_FALSE(s->IsOk());
    EXPECT_FALSE(s->IsConflict());
    // Walks every record instead of just the facing side, so a hit filed under a wrong key would
    // fail here too.
    for (const auto& [key, record] : s->tileCheckedConnectorStateDictionary) {
      EXPECT_FALSE(record->wasChecked);
      EXPECT_FALSE(record->connectedTile);
    }
  }
  EXPECT_EQ(Arm(a, "RIGHT")->symbolState, EHighlightState::OFF);
}

// The middle symbol matches its left neighbour and differs from its right one. With one GOOD and
// one ERROR arm it reports a conflict and is not OK. The conflict does not spread through it: the
// left symbol, which touches just the matching side, stays OK.
TEST_F(SymbolConnectionTest, ShapesThatDifferPutBothInConflictAndAnErrorArmOutweighsAGoodOne) {
  LoadFixture("sym_conflict.json");
  FeatureSymbolScript* left = Symbol(0, 0);
  FeatureSymbolScript* mid = Symbol(1, 0);
  FeatureSymbolScript* right = Symbol(2, 0);
  ASSERT_TRUE(left && mid && right);

  EXPECT_TRUE(left->IsOk());
  EXPECT_EQ(Arm(mid, "LEFT")->symbolState, EHighlightState::GOOD);
  EXPECT_EQ(Arm(mid, "RIGHT")->symbolState, EHighlightState::ERROR);
  EXPECT_TRUE(mid->IsConflict());
  EXPECT_FALSE(mid->IsOk());
  EXPECT_TRUE(right->IsConflict());
  EXPECT_FALSE(right->IsOk());
  EXPECT_FALSE(play->AllTilesSatisfied());
}

// Partners are recorded per side, but IsOk follows the arms the symbol has. With just an UP arm
// the partner on the right is recorded, yet no arm can turn GOOD, so the symbol is not OK. With no
// arms the match still makes it OK, and with UP and RIGHT one GOOD arm is enough although UP found
// nothing.
TEST_F(SymbolConnectionTest, TheStateIsReadFromTheArmsWhichMayMissTheMatchedSide) {
  struct Case {
    const char* arms;
    bool ok;
  };
  // The partner stands to the right in every case.
  for (const Case c : {Case{R"(["RIGHT"])", true}, Case{R"(["UP"])", false}, Case{R"([])", true},
                       Case{R"(["UP", "RIGHT"])", true}}) {
    LoadText(std::string(R"({ "name": "arms", "boards": [{ "name": "Top", "places": ["..."] }],
      "groups": [
        { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOLS",
          "feature": { "symbolType": "SIX", "arms": )") +
             c.arms + R"( } }] },
        { "name": "B", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS",
          "feature": { "symbolType": "SIX" } }] } ] })");
    FeatureSymbolScript* a = Symbol(0, 0);
    ASSERT_TRUE(a) << c.arms;
    // The record exists even where the symbol has no RIGHT arm, so a failed IsOk below comes from
    // the arms and not from a missed partner.
    EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), Symbol(1, 0)) << c.arms;
    EXPECT_EQ(a->IsOk(), c.ok) << c.arms;
    EXPECT_FALSE(a->IsConflict()) << c.arms;
  }
}

// The flag passed to CheckConnections tells that a search hit something, not that a pair was made.
// A wall sets it to true while the side's record stays empty.
TEST_F(SymbolConnectionTest, AWallOnTheEdgeStopsTheSearchButCountsAsFindingSomething) {
  LoadFixture("sym_wall.json");
  FeatureSymbolScript* a = Symbol(1, 0);
  FeatureSymbolScript* b = Symbol(2, 0);
  ASSERT_TRUE(a && b);

  // Both sides of the wall meet it before the neighbour.
  EXPECT_FALSE(a->IsOk());
  EXPECT_FALSE(b->IsOk());
  EXPECT_EQ(Arm(a, "RIGHT")->symbolState, EHighlightState::OFF);
  for (FeatureSymbolScript* s : {a, b}) {
    // Starts at false for each symbol, so a true afterwards can only come from this call.
    bool connected = false;
    s->CheckConnections(connected);
    EXPECT_TRUE(connected);
  }
  // The side must stay unchecked behind a wall. Marked as checked it would be skipped by later
  // checks, and the pair could not form once the wall is gone.
  EXPECT_FALSE(Record(a, "RIGHT")->wasChecked);
  EXPECT_FALSE(Record(a, "RIGHT")->connectedTile);
  EXPECT_FALSE(Record(b, "LEFT")->wasChecked);
}

// Sets up by hand a side that is checked but holds no partner. The first check leaves it empty,
// which shows that wasChecked alone decides whether to search; after the flag is cleared the same
// call finds B again.
TEST_F(SymbolConnectionTest, AConnectedSideIsNotSearchedAgainUntilItIsCleared) {
  LoadFixture("sym_pair.json");
  FeatureSymbolScript* a = Symbol(1, 0);
  FeatureSymbolScript* b = Symbol(2, 0);
  ASSERT_TRUE(a && b);

  // A checked side keeps whatever it holds; only clearing wasChecked makes it search again.
  Record(a, "RIGHT")->connectedTile = nullptr;
  bool connected = false;
  a->CheckConnections(connected);
  EXPECT_FALSE(Record(a, "RIGHT")->connectedTile) << "a checked side must not be searched";

  Record(a, "RIGHT")->wasChecked = false;
  a->CheckConnections(connected);
  EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), b);
  EXPECT_TRUE(a->IsOk());
}

// Being satisfied and being finished are separate states: the tiles can all be in order while no
// finish test has run yet.
TEST_F(SymbolConnectionTest, ALevelOfSymbolsInTheirSolvedPlacesFinishesAtTheFirstFinishTest) {
  LoadFixture("sym_solved.json");
  EXPECT_TRUE(play->AllTilesSatisfied()) << play->StateSummary();
  // The check at the end of the level start does not test for the finish.
  EXPECT_FALSE(play->IsFinished());

  // Nothing has to move. A click on a tile that is already in place is enough to bring about the
  // finish test, and its result shows within two steps.
  play->ClickTile(Tile(0, 0));
  play->Step(2);
  EXPECT_TRUE(play->IsFinished()) << play->StateSummary();
}

// ---- The state sound -------------------------------------------------------------------

int CountCue(const engine::RecordingAudioBackend* rec, const std::string& cue, float volume,
             float pitch) {
  // Volume and pitch are compared exactly, with no tolerance, so a cue played at 0.3f counts only
  // if the caller passes the same 0.3f.
  int n = 0;
  for (const auto& p : rec->played)
    if (p.cue == cue && p.volume == volume && p.pitch == pitch) ++n;
  return n;
}

TEST_F(SymbolConnectionTest, AStateSoundPlaysOnlyForANewStateOrWhenAsked) {
  play = std::make_unique<session::PlayHarness>();
  ASSERT_TRUE(play->LoadLevelFile(tests::DataPath() + "/levels/sym_pair.json").ok());
  // Recording starts after the load but before the wait, so the cues of the level start are
  // caught. Begun after WaitUntilPlayable, it would miss the two counted below.
  engine::RecordingAudioBackend* rec = engine::AudioManager::Record();
  ASSERT_TRUE(play->WaitUntilPlayable());

  // Each symbol of the pair turns OK once.
  EXPECT_EQ(CountCue(rec, game::AudioConfig::VIRRA_SYMBOLS_OK, 0.5f, 1.0f), 2);
  EXPECT_EQ(rec->CountOf(game::AudioConfig::VIRRA_LASERS_OK), 0);

  // Drops the cues of the start, so the counts below belong to the checks that follow. A check
  // that leaves both states as they were must be silent.
  rec->played.clear();
  play->Manager()->CheckConnections(true);
  EXPECT_EQ(rec->CountOf(game::AudioConfig::VIRRA_SYMBOLS_OK), 0);

  FeatureSymbolScript* a = Symbol(1, 0);
  // The reset on the tile reaches its symbol and sets refreshSFX. The next check plays the cue for
  // A and clears the flag; B was not reset and stays silent, so the count is 1 and not 2.
  Tile(1, 0)->ResetSFXState();
  EXPECT_TRUE(a->refreshSFX);
  play->Manager()->CheckConnections(true);
  EXPECT_EQ(CountCue(rec, game::AudioConfig::VIRRA_SYMBOLS_OK, 0.5f, 1.0f), 1);
  EXPECT_FALSE(a->refreshSFX);
}

// The left tile is X in every case and otherType is the shape of the right one, so "X" gives a
// match at pitch 1.0 and "CIRCLE" a conflict at pitch 0.5.
struct LaserSoundCase {
  const char* name;
  const char* otherType;
  float pitch;
};

class LaserSoundTest : public SymbolScenarioTest,
                       public ::testing::WithParamInterface<LaserSoundCase> {};

// Two laser tiles face each other from cells 0 and 3 across two empty cells. Each plays the symbol
// cue at volume 0.5 and the laser cue at 0.3, which makes two of each.
TEST_P(LaserSoundTest, LaserTilesPlayBothCues) {
  const LaserSoundCase& c = GetParam();
  const std::string level = std::string(R"({
    "name": "laser_sound",
    "boards": [{ "name": "Top", "places": ["...."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
      { "name": "B", "tiles": [{ "cell": [3, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": ")") +
                            c.otherType +
                            R"(", "lasers": ["LEFT"] } }] }
    ]
  })";
  play = std::make_unique<session::PlayHarness>();
  ASSERT_TRUE(play->LoadLevelText(level).ok());
  engine::RecordingAudioBackend* rec = engine::AudioManager::Record();
  ASSERT_TRUE(play->WaitUntilPlayable());

  EXPECT_EQ(CountCue(rec, game::AudioConfig::VIRRA_SYMBOLS_OK, 0.5f, c.pitch), 2) << c.name;
  EXPECT_EQ(CountCue(rec, game::AudioConfig::VIRRA_LASERS_OK, 0.3f, c.pitch), 2) << c.name;
  // Counts both cues whatever their volume or pitch, so an extra play of one of them with other
  // settings would break the tie.
  EXPECT_EQ(rec->CountOf(game::AudioConfig::VIRRA_SYMBOLS_OK),
            rec->CountOf(game::AudioConfig::VIRRA_LASERS_OK))
      << c.name;
}

// The name field becomes the suffix of the test's name, so it must be unique in this list and hold
// nothing that googletest forbids in names, such as spaces.
INSTANTIATE_TEST_SUITE_P(States, LaserSoundTest,
                         ::testing::Values(LaserSoundCase{"ok", "X", 1.0f},
                                           LaserSoundCase{"conflict", "CIRCLE", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks of a board at rest keep what each side's search met; a wall that goes between two
// checks must still let the neighbours pair.
TEST_F(SymbolConnectionTest, AWallSwitchedOffBetweenChecksOfABoardAtRestLetsTheNeighboursPair) {
  LoadText(R"({ "name": "wall_goes", "boards": [{ "name": "Top", "places": [".."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOLS",
        "feature": { "symbolType": "CIRCLE" } }] },
      { "name": "W", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS",
        "feature": { "symbolType": "CIRCLE", "walls": ["LEFT"] } }] } ] })");
  FeatureSymbolScript* a = Symbol(0, 0);
  FeatureSymbolScript* w = Symbol(1, 0);
  ASSERT_TRUE(a && w);
  game::GameManagerScript* manager = play->Manager();
  // Several rounds with a step between them bring the board to rest, so that what the sides'
  // searches met has been kept before the wall goes.
  for (int i = 0; i < 3; ++i) {
    manager->CheckConnections(true);
    play->Step();
  }
  EXPECT_FALSE(Record(a, "RIGHT")->connectedTile);
  EXPECT_FALSE(a->IsOk());
  engine::GameObject* wall = nullptr;
  for (engine::BoxCollider* c : Tile(1, 0)->GetComponentsInChildren<engine::BoxCollider>())
    if (c->gameObject().CompareTag(game::LayersAndTags::Tag::WALL_ON_TILE_COLLIDER))
      wall = &c->gameObject();
  ASSERT_TRUE(wall);
  // The wall is switched off directly, with no word to the symbols or the manager. The next check
  // must notice by itself that what it met before no longer stands there.
  wall->SetActive(false);
  manager->CheckConnections(true);
  EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), w);
  EXPECT_TRUE(a->IsOk());
}

}  // namespace
}  // namespace tilefold_test
