// Joiners meeting their neighbours in levels loaded from files, played through the pointer and
// the real connection check.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "game/core/AudioConfig.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/networks/FeatureSymbolJoiner.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "tests/TestData.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EHighlightState;
using game::FeatureSymbolJoiner;
using game::TileJoinerCheckedConnectorState;

std::string JoinerLevel(const std::string& groups, const std::string& places = "....") {
  return R"({ "name": "joiners", "boards": [{ "name": "Top", "places": [")" + places +
         R"("] }], "groups": [)" + groups + "] }";
}

// A group of one joiner tile; `extra` adds tile fields, `feature` more joiner settings.
std::string JoinerGroup(const std::string& name, int col, const std::string& pieces,
                        const std::string& extra = "", const std::string& feature = "") {
  return R"({ "name": ")" + name + R"(", "tiles": [{ "cell": [)" + std::to_string(col) +
         R"(, 0], "featureType": "SYMBOL_JOINERS")" + extra + R"(, "feature": { "pieces": )" +
         pieces + feature + " } }] }";
}

class JoinerScenarioTest : public InputScenarioTest {
 protected:
  void LoadFixture(const std::string& file) {
    const content::LoadResult r = play->LoadLevelFile(tests::DataPath() + "/levels/" + file);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
    audio->played.clear();
  }

  FeatureSymbolJoiner* Joiner(const std::string& group) {
    game::TileScript* tile = Tile(group);
    return tile ? tile->GetComponentInChildren<FeatureSymbolJoiner>() : nullptr;
  }

  // The joiner's own sides in world space.
  static Vector3 Side(const FeatureSymbolJoiner* j, const std::string& side) {
    const engine::Transform& t = j->transform();
    if (side == "UP") return t.up();
    if (side == "DOWN") return -t.up();
    if (side == "RIGHT") return t.right();
    return -t.right();
  }
  static TileJoinerCheckedConnectorState* Record(const FeatureSymbolJoiner* j,
                                                 const std::string& side) {
    return j->tileCheckedConnectorStateDictionary.Get(
        game::MathHelper::ToGridPosition(Side(j, side)));
  }
  static game::SymbolConnectorScript* Arm(const FeatureSymbolJoiner* j, const std::string& side) {
    return j->GetSymbolConnectorByDirection(Side(j, side));
  }
  // What every piece of the joiner shows in its state slot (the material's name).
  static std::vector<std::string> PieceLooks(const FeatureSymbolJoiner* j) {
    std::vector<std::string> looks;
    for (const auto& piece : j->symbolMeshes) {
      const engine::Material* m = piece->meshRenderer->drawnMaterial(1);
      looks.push_back(m ? m->name() : "none");
    }
    return looks;
  }
  static void ExpectPiecesShow(const FeatureSymbolJoiner* j, const std::string& material) {
    ASSERT_FALSE(j->symbolMeshes.empty());
    for (const std::string& look : PieceLooks(j)) EXPECT_EQ(look, material);
  }
  static void ExpectCleared(const TileJoinerCheckedConnectorState* record) {
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->wasChecked);
    EXPECT_FALSE(record->connectedTile);
  }
  int StateCues(float pitch) const {
    int n = 0;
    for (const engine::CuePlay& p : audio->played)
      if (p.cue == game::AudioConfig::VIRRA_SYMBOLS_OK && p.volume == 0.5f && p.pitch == pitch) ++n;
    return n;
  }
};

// ---- Pictures ----------------------------------------------------------------------------

TEST_F(JoinerScenarioTest, NeighboursPairWhenTheCameraSeesTheSamePicture) {
  struct Case {
    const char* what;
    const char* left;       // pieces of the joiner on cell 0
    const char* right;      // pieces of the joiner on cell 1
    const char* rightTile;  // more fields of the right tile
    bool same;
  };
  const Case cases[] = {
      {"one piece each, alike", R"([{"type": "BELKA_SIDE"}])", R"([{"type": "BELKA_SIDE"}])", "",
       true},
      {"a bar turned a quarter", R"([{"type": "BELKA_MID"}])",
       R"([{"type": "BELKA_MID", "turn": 90}])", "", false},
      {"a bar through the centre turned half", R"([{"type": "BELKA_MID"}])",
       R"([{"type": "BELKA_MID", "turn": 180}])", "", true},
      {"a diagonal turned half", R"([{"type": "BELKA_UKOS"}])",
       R"([{"type": "BELKA_UKOS", "turn": -180}])", "", true},
      {"a dot at the top turned half: now at the bottom", R"([{"type": "DOT_TOP"}])",
       R"([{"type": "DOT_TOP", "turn": 180}])", "", false},
      {"the same pieces listed the other way round",
       R"([{"type": "BELKA_SIDE"}, {"type": "DOT_CORNER", "turn": 270}])",
       R"([{"type": "DOT_CORNER", "turn": 270}, {"type": "BELKA_SIDE"}])", "", true},
      {"the tile turned instead of the piece", R"([{"type": "BELKA_SIDE", "turn": 90}])",
       R"([{"type": "BELKA_SIDE"}])", R"(, "turn": 90)", true},
      {"a full quarter against a cut one", R"([{"type": "CIRCLE_QUARTER_FULL"}])",
       R"([{"type": "CIRCLE_QUARTER_CUT"}])", "", false},
      {"a dot against a bar through it", R"([{"type": "DOT_MID"}])", R"([{"type": "BELKA_MID"}])",
       "", false},
      {"a doubled piece counts twice", R"([{"type": "BELKA_MID"}])",
       R"([{"type": "BELKA_MID"}, {"type": "BELKA_MID"}])", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(JoinerLevel(JoinerGroup("L", 0, c.left) + ", " +
                         JoinerGroup("R", 1, c.right, c.rightTile)));
    FeatureSymbolJoiner* l = Joiner("L");
    FeatureSymbolJoiner* r = Joiner("R");
    ASSERT_TRUE(l && r);
    for (FeatureSymbolJoiner* j : {l, r}) {
      EXPECT_EQ(j->IsOk(), c.same);
      EXPECT_EQ(j->IsConflict(), !c.same);
      ExpectPiecesShow(j, c.same ? "SymbolFillMatGOOD" : "SymbolFillMatERROR");
    }
    const EHighlightState shown = c.same ? EHighlightState::GOOD : EHighlightState::ERROR;
    EXPECT_EQ(Arm(l, "RIGHT")->symbolState, shown);
    // The right tile may be turned: its side towards the left one is world -x.
    EXPECT_EQ(r->GetSymbolConnectorByDirection({-1, 0, 0})->symbolState, shown);
    EXPECT_EQ(Arm(l, "UP")->symbolState, EHighlightState::OFF);
    ASSERT_TRUE(Record(l, "RIGHT"));
    EXPECT_EQ(Record(l, "RIGHT")->connectedTile.get(), r);
    EXPECT_TRUE(Record(l, "RIGHT")->wasChecked);
    EXPECT_EQ(play->AllTilesSatisfied(), c.same);
  }
}

TEST_F(JoinerScenarioTest, JoinersOfOneGroupNeverPair) {
  LoadText(JoinerLevel(R"({ "name": "Both", "tiles": [
      { "cell": [0, 0], "featureType": "SYMBOL_JOINERS", "feature": { "pieces": [{"type": "DOT_MID"}] } },
      { "cell": [1, 0], "featureType": "SYMBOL_JOINERS", "feature": { "pieces": [{"type": "DOT_MID"}] } }
    ] })"));
  for (int i = 0; i < 2; ++i) {
    FeatureSymbolJoiner* j = Tile("Both", i)->GetComponentInChildren<FeatureSymbolJoiner>();
    EXPECT_FALSE(j->IsOk());
    EXPECT_FALSE(j->IsConflict());
    ExpectPiecesShow(j, "SymbolJoinerMatOFF");
    for (const auto& [key, record] : j->tileCheckedConnectorStateDictionary)
      ExpectCleared(record.get());
  }
}

// The ray from a joiner's centre meets its neighbour's collider at some distance: a reach of
// exactly that finds the neighbour, a hair less does not and leaves the side unsearched.
TEST_F(JoinerScenarioTest, APartnerExactlyAtTheSearchDistanceCountsAndOneFartherDoesNot) {
  LoadText(JoinerLevel(JoinerGroup("L", 0, R"([{"type": "DOT_MID"}])") + ", " +
                       JoinerGroup("R", 1, R"([{"type": "DOT_MID"}])")));
  float hitDistance = -1;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(Joiner("L")->transform().position(), {1, 0, 0})) {
    if (hit.collider->tag() == game::LayersAndTags::Tag::FEATURE_SYMBOL_JOINER &&
        hit.transform().parent() == &Joiner("R")->transform())
      hitDistance = hit.distance;
  }
  ASSERT_GT(hitDistance, 0);

  struct Case {
    const char* what;
    float reach;
    int partnerCell;
    bool found;
  };
  const Case cases[] = {
      {"exactly at the reach", hitDistance, 1, true},
      {"a hair beyond it", std::nextafter(hitDistance, 0.0f), 1, false},
      {"the cell after the neighbour, default reach", 1.3f, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char reach[64];
    std::snprintf(reach, sizeof reach, R"(, "maxSearchDistance": %.9g)", c.reach);
    LoadText(JoinerLevel(JoinerGroup("L", 0, R"([{"type": "DOT_MID"}])", "", reach) + ", " +
                         JoinerGroup("R", c.partnerCell, R"([{"type": "DOT_MID"}])", "", reach)));
    FeatureSymbolJoiner* l = Joiner("L");
    EXPECT_EQ(l->IsOk(), c.found);
    if (c.found) {
      EXPECT_EQ(Record(l, "RIGHT")->connectedTile.get(), Joiner("R"));
    } else {
      ExpectCleared(Record(l, "RIGHT"));
      EXPECT_EQ(Arm(l, "RIGHT")->symbolState, EHighlightState::OFF);
    }
  }
}

// ---- Pairings from one check to the next -------------------------------------------------

TEST_F(JoinerScenarioTest, APairedSideIsNotSearchedAgainAndTheStateComesFromTheArms) {
  LoadFixture("joiner_pair.json");
  play->DragTile(Tile("Mover"), {1, 0, 0});
  play->StepSeconds(1);
  FeatureSymbolJoiner* mover = Joiner("Mover");
  FeatureSymbolJoiner* fixed = Joiner("Fixed");
  ASSERT_TRUE(mover->IsOk());
  EXPECT_TRUE(play->IsFinished());

  // A checked side keeps what it holds through further checks; only clearing it searches.
  Record(mover, "RIGHT")->connectedTile = nullptr;
  audio->played.clear();
  play->Manager()->CheckConnections(true);
  EXPECT_FALSE(Record(mover, "RIGHT")->connectedTile) << "a paired side must not be searched";
  EXPECT_TRUE(mover->IsOk()) << "its arm still shows the pairing";
  EXPECT_EQ(StateCues(1), 0) << "nothing changed, nothing to hear";

  Record(mover, "RIGHT")->wasChecked = false;
  play->Manager()->CheckConnections(true);
  EXPECT_EQ(Record(mover, "RIGHT")->connectedTile.get(), fixed);
}

TEST_F(JoinerScenarioTest, MovingAPairedJoinerAwayReleasesBothSides) {
  // A lone joiner far off keeps the level from finishing.
  LoadText(JoinerLevel(JoinerGroup("Mover", 1, R"([{"type": "BELKA_UKOS"}])") + ", " +
                           JoinerGroup("Fixed", 2, R"([{"type": "BELKA_UKOS"}])",
                                       R"(, "tileMovingType": "UNMOVABLE")") +
                           R"(, { "name": "Lone", "tiles": [{ "cell": [3, 1],
                                "tileMovingType": "UNMOVABLE", "featureType": "SYMBOL_JOINERS",
                                "feature": { "pieces": [{"type": "DOT_MID"}] } }] })",
                       R"(....", "   .)"));
  FeatureSymbolJoiner* mover = Joiner("Mover");
  FeatureSymbolJoiner* fixed = Joiner("Fixed");
  ASSERT_TRUE(mover->IsOk() && fixed->IsOk());

  play->DragTile(Tile("Mover"), {-1, 0, 0});
  play->StepSeconds(1);
  ASSERT_EQ(Tile("Mover")->transform().position().x, 0) << play->StateSummary();
  for (FeatureSymbolJoiner* j : {mover, fixed}) {
    EXPECT_FALSE(j->IsOk());
    EXPECT_FALSE(j->IsConflict());
    ExpectPiecesShow(j, "SymbolJoinerMatOFF");
    for (const auto& [key, record] : j->tileCheckedConnectorStateDictionary)
      ExpectCleared(record.get());
    for (const auto& arm : j->symbolConnectors) EXPECT_EQ(arm->symbolState, EHighlightState::OFF);
  }
  EXPECT_TRUE(play->Manager()->tileScriptsToCheckConnections.empty());
}

TEST_F(JoinerScenarioTest, MovingAJoinerReleasesThePartnerAndItsOwnStack) {
  // Lower lies two units behind Upper along the camera's view: Front covers Behind, and together
  // they show a bar and a dot, as Partner does.
  LoadFixture("joiner_stack.json");
  FeatureSymbolJoiner* front = Joiner("Front");
  FeatureSymbolJoiner* partner = Joiner("Partner");
  FeatureSymbolJoiner* behind = Joiner("Behind");
  ASSERT_EQ(FeatureSymbolJoiner::GetJoinerGroupsAt(front->transform().position()),
            (std::vector<FeatureSymbolJoiner*>{front, behind}));
  EXPECT_TRUE(front->IsOk());
  EXPECT_TRUE(partner->IsOk());
  EXPECT_EQ(Record(partner, "LEFT")->connectedTile.get(), front);
  // Something the stack member remembers must go with the move.
  Record(behind, "UP")->connectedTile = partner;
  Record(behind, "UP")->wasChecked = true;

  // As a move of Front starts (the move code takes the tile to stand on the place the camera
  // sees last on its ray, Lower's, so a drag does not plan here).
  Tile("Front")->BreakConnectionsOnMove(true);
  EXPECT_EQ(Arm(partner, "LEFT")->symbolState, EHighlightState::OFF);
  ExpectCleared(Record(partner, "LEFT"));
  ExpectCleared(Record(behind, "UP"));
  const auto& queued = play->Manager()->tileScriptsToCheckConnections;
  for (const char* group : {"Partner", "Front", "Behind"})
    EXPECT_NE(std::find(queued.begin(), queued.end(), Tile(group)), queued.end()) << group;
  // Front is gone from Partner's side: the queued search finds nothing there.
  Tile("Front")->transform().SetPosition({0, 0, -1});
  play->Manager()->CheckConnectionsOfDisconnectingTiles();
  EXPECT_FALSE(partner->IsOk());
  ExpectPiecesShow(partner, "SymbolJoinerMatOFF");
}

TEST_F(JoinerScenarioTest, AnErrorArmOutweighsAGoodOneAndTheErrorCueIsAskedForTwice) {
  // Left matches Middle, Right does not.
  LoadText(JoinerLevel(JoinerGroup("Left", 0, R"([{"type": "DOT_CORNER"}])") + ", " +
                       JoinerGroup("Middle", 1, R"([{"type": "DOT_CORNER"}])") + ", " +
                       JoinerGroup("Right", 2, R"([{"type": "DOT_CORNER", "turn": 90}])")));
  FeatureSymbolJoiner* middle = Joiner("Middle");
  EXPECT_EQ(Arm(middle, "LEFT")->symbolState, EHighlightState::GOOD);
  EXPECT_EQ(Arm(middle, "RIGHT")->symbolState, EHighlightState::ERROR);
  EXPECT_TRUE(middle->IsConflict());
  EXPECT_FALSE(middle->IsOk());
  ExpectPiecesShow(middle, "SymbolFillMatERROR");
  EXPECT_TRUE(Joiner("Left")->IsOk());
  EXPECT_FALSE(play->AllTilesSatisfied());

  // The state evaluation again, after a check that began from each of these states.
  struct Case {
    bool okBefore, conflictBefore;
    int errorCues;
  };
  for (const Case c : {Case{false, false, 2}, Case{true, false, 2}, Case{false, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.okBefore) + " " + std::to_string(c.conflictBefore));
    audio->played.clear();
    middle->IsOKBeforeSFX = c.okBefore;
    middle->IsConflictBeforeSFX = c.conflictBefore;
    middle->CheckAndSetConnectionSymbol();
    EXPECT_EQ(StateCues(0.5f), c.errorCues);
    EXPECT_EQ(StateCues(1), 0);
    EXPECT_TRUE(middle->IsConflict());
  }
}

TEST_F(JoinerScenarioTest, AQuarterTurnKeepsEachPartnerWithTheSideItBelongsTo) {
  LoadText(JoinerLevel(JoinerGroup("L", 0, R"([{"type": "DOT_MID"}])") + ", " +
                       JoinerGroup("R", 1, R"([{"type": "DOT_MID"}])")));
  FeatureSymbolJoiner* l = Joiner("L");
  ASSERT_EQ(Record(l, "RIGHT")->connectedTile.get(), Joiner("R"));

  // Turned as a pivot area turns it: about its face, then told to re-key.
  engine::Transform& t = Tile("L")->transform();
  const engine::Quaternion before = t.rotation();
  t.SetRotation(before * engine::Quaternion::Euler(0, 0, 90));
  Tile("L")->ResetTileVectorsAfterRotation();
  ASSERT_EQ(l->tileCheckedConnectorStateDictionary.Count(), 4u);
  EXPECT_NE(game::MathHelper::ToGridPosition(Side(l, "RIGHT")), engine::Vector3Int(1, 0, 0));
  TileJoinerCheckedConnectorState* right = Record(l, "RIGHT");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->connectedTile.get(), Joiner("R"));
  EXPECT_FALSE(right->wasChecked);
  for (const char* side : {"UP", "DOWN", "LEFT"}) EXPECT_FALSE(Record(l, side)->connectedTile);

  // Turned back and broken off, as after a pivot's turn: the partner hears of it.
  t.SetRotation(before);
  Tile("L")->ResetTileVectorsAfterRotation();
  Tile("L")->BreakConnectionsOnMove(true);
  ExpectCleared(Record(Joiner("R"), "LEFT"));
  EXPECT_EQ(Arm(Joiner("R"), "LEFT")->symbolState, EHighlightState::OFF);
  play->Manager()->CheckConnectionsOfDisconnectingTiles();
  EXPECT_EQ(Record(l, "RIGHT")->connectedTile.get(), Joiner("R")) << "searched again";
}

TEST_F(JoinerScenarioTest, ABlinkingPieceKeepsItsFinishLookWhateverTheStateDoes) {
  LoadText(JoinerLevel(JoinerGroup("L", 0, R"([{"type": "DOT_MID"}, {"type": "BELKA_SIDE"}])") +
                       ", " +
                       JoinerGroup("R", 1, R"([{"type": "BELKA_SIDE"}, {"type": "DOT_MID"}])")));
  FeatureSymbolJoiner* l = Joiner("L");
  ASSERT_TRUE(l->IsOk());

  l->BlinkOnLevelFinish(0.1f, 0, 1.5f);
  l->BlinkOnLevelFinish(0, 0, 1.25f);  // blinking already: nothing
  play->StepSeconds(0.05f);
  ExpectPiecesShow(l, "SymbolFillMatGOOD");
  play->StepSeconds(0.1f);
  ExpectPiecesShow(l, "SymbolFillMatFINISH_A");
  EXPECT_EQ(audio->CountOf(game::AudioConfig::VIRRA_SYMBOLS_OK), 2) << "one tone per piece";
  EXPECT_TRUE(PlayedWith(game::AudioConfig::VIRRA_SYMBOLS_OK, 1, 1.5f));

  l->SetConnectionState(EHighlightState::OFF);
  Tile("L")->BreakConnectionsOnMove(false);
  ExpectPiecesShow(l, "SymbolFillMatFINISH_A");
  play->StepSeconds(0.15f);  // 0.2 s into the blink

  // It swings between the two finish colours without end.
  const game::SymbolJoinerMesh& piece = *l->symbolMeshes[0];
  auto shown = [&] { return piece.meshRenderer->drawnMaterial(1)->GetColor("_MainColor"); };
  for (int leg = 0; leg < 4; ++leg) {
    if (leg > 0) play->StepSeconds(0.2f);
    const engine::Color want = leg % 2 == 0 ? piece.blinkColorB : piece.blinkColorA;
    const engine::Color other = leg % 2 == 0 ? piece.blinkColorA : piece.blinkColorB;
    EXPECT_LT(std::abs(shown().b - want.b), std::abs(shown().b - other.b)) << "leg " << leg;
  }
}

// The top face's cell by its right edge and the right face's cell by the same edge: the partner
// faces another way, so it answers through its side towards the searcher's back.
TEST_F(JoinerScenarioTest, APartnerOnTheOtherFaceOfAnEdgeSearchesBackAlongTheSearchersBack) {
  LoadText(R"({ "name": "edge", "flags": {"is3D": true}, "boards": [
      {"name": "Top", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "places": ["...", "..."]},
      {"name": "Right", "position": [2.5, 0, -1], "rotation": [0, -90, 0], "places": ["..", ".."]}],
    "groups": [
      {"name": "OnTop", "board": "Top", "tiles": [{"cell": [2, 1], "tileMovingType": "STATIONARY",
        "featureType": "SYMBOL_JOINERS", "feature": {"pieces": [{"type": "DOT_MID"}]}}]},
      {"name": "OnSide", "board": "Right", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
        "featureType": "SYMBOL_JOINERS", "feature": {"pieces": [{"type": "DOT_MID"}]}}]}]})");
  FeatureSymbolJoiner* top = Joiner("OnTop");
  FeatureSymbolJoiner* side = Joiner("OnSide");
  ASSERT_TRUE(top && side);
  ASSERT_LT((top->transform().position() - Vector3(2, 0.5f, -1)).magnitude(), 1e-3f);
  ASSERT_LT((side->transform().position() - Vector3(2.5f, 0, -1)).magnitude(), 1e-3f);

  const TileJoinerCheckedConnectorState* across =
      top->tileCheckedConnectorStateDictionary.Get({1, 0, 0});
  ASSERT_TRUE(across);
  EXPECT_EQ(across->connectedTile.get(), side);
  const engine::Vector3Int back =
      game::MathHelper::ToGridPosition(-top->transform().forward());  // up, out of the top
  const TileJoinerCheckedConnectorState* answer =
      side->tileCheckedConnectorStateDictionary.Get(back);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->connectedTile.get(), top);
  EXPECT_TRUE(answer->wasChecked);
  // Each joiner is judged as the camera sees it: the dot on the top and the dot on the side
  // lie apart on screen, whatever the faces' turn.
  EXPECT_EQ(top->IsOk(), side->IsOk());
  EXPECT_NE(top->IsOk(), top->IsConflict());
}

}  // namespace
}  // namespace tilefold_test
