// Joiner settings in level files, and what a joiner tile is made of.
#include <string>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "engine/Renderers.h"
#include "game/networks/FeatureSymbolJoiner.h"
#include "game/networks/SymbolJoinerGroup.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/networks/SymbolJoinerNode.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using game::FeatureSymbolJoiner;

using JoinerLevelFileTest = SymbolScenarioTest;

// The feature text is pasted in as it stands, so a case can be malformed in any way that is still
// JSON. The tile is the first of the first group, which gives reported paths the prefix
// /groups/0/tiles/0/feature.
std::string JoinerTile(const std::string& feature) {
  return R"({ "name": "bad", "boards": [{ "name": "Top", "places": ["..."] }],
    "groups": [{ "name": "A", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOL_JOINERS",
      "feature": )" +
         feature + " }] }] }";
}

TEST_F(JoinerLevelFileTest, BadSettingsAreReportedWithTheFileTheTileAndTheField) {
  // Both where and what are fragments searched for in the message, not whole texts. The first case
  // spells out the full path from the root; the others give only its tail.
  struct Case {
    const char* feature;
    const char* where;
    const char* what;
  };
  // The cases cover both ends of each range (no pieces and nine, a distance of 0 and of 1000),
  // wrong JSON types, and unknown names. Faults in lists must name the guilty entry: with a good
  // first piece and a turn of 45 on the second, the path holds pieces/1, and a repeated arm is
  // reported at its second place.
  const Case cases[] = {
      {R"({})", "/groups/0/tiles/0/feature/pieces", "missing"},
      {R"({ "pieces": [] })", "/feature/pieces", "1 to 8"},
      {R"({ "pieces": {"type": "DOT_MID"} })", "/feature/pieces", "1 to 8"},
      {R"({ "pieces": [1, 2, 3, 4, 5, 6, 7, 8, 9] })", "/feature/pieces", "1 to 8"},
      {R"({ "pieces": ["DOT_MID"] })", "/feature/pieces/0", "expected a piece"},
      {R"({ "pieces": [{ "turn": 90 }] })", "/feature/pieces/0/type", "missing"},
      {R"({ "pieces": [{ "type": "STAR" }] })", "/feature/pieces/0/type", "STAR"},
      {R"({ "pieces": [{ "type": "DOT_MID" }, { "type": "DOT_TOP", "turn": 45 }] })",
       "/feature/pieces/1/turn", "multiple of 90"},
      {R"({ "pieces": [{ "type": "DOT_MID", "turn": "left" }] })", "/feature/pieces/0/turn",
       "number"},
      {R"({ "pieces": [{ "type": "DOT_MID", "colour": "red" }] })", "/feature/pieces/0/colour",
       "unknown"},
      {R"({ "pieces": [{ "type": "DOT_MID" }], "maxSearchDistance": 0 })",
       "/feature/maxSearchDistance", "above 0"},
      {R"({ "pieces": [{ "type": "DOT_MID" }], "maxSearchDistance": 1000 })",
       "/feature/maxSearchDistance", "at most 100"},
      {R"({ "pieces": [{ "type": "DOT_MID" }], "maxSearchDistance": "far" })",
       "/feature/maxSearchDistance", "number"},
      {R"({ "pieces": [{ "type": "DOT_MID" }], "arms": ["UP", "UP"] })", "/feature/arms/1",
       "twice"},
      {R"({ "pieces": [{ "type": "DOT_MID" }], "symbolType": "X" })", "/feature/symbolType",
       "unknown"},
  };
  content::RegisterAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    content::LevelData level;
    // The level comes from the string; the file name is passed along only so that the message can
    // begin with it.
    auto r = content::ParseLevelText(JoinerTile(c.feature), "levels/bad.json", level);
    // An assert, because the message is worth reading only if parsing failed. A case wrongly
    // accepted ends the test here, with its feature text in the trace.
    ASSERT_FALSE(r.ok());
    const std::string message = r.Message();
    EXPECT_NE(message.find("levels/bad.json: "), std::string::npos) << message;
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
}

TEST_F(JoinerLevelFileTest, AJoinerTileHasThePartsItsSearchAndItsPictureNeed) {
  LoadText(JoinerTile(R"({ "pieces": [{ "type": "BELKA_SIDE", "turn": 90 },
                                       { "type": "DOT_CORNER" }],
                           "arms": ["LEFT", "UP"], "maxSearchDistance": 2.5 })"));
  // Looked up by cell, column 1 and row 0, where JoinerTile places its only tile.
  FeatureSymbolJoiner* j = Tile(1, 0)->GetComponentInChildren<FeatureSymbolJoiner>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->TileParent.get(), Tile(1, 0));
  EXPECT_FLOAT_EQ(j->maxSearchDistance, 2.5f);
  // Its collider hangs directly below it: other joiners find it through that.
  engine::Transform* collider = j->transform().Find("Collider");
  ASSERT_TRUE(collider);
  // The tag belongs to the collider's own object, not to the joiner above it.
  EXPECT_EQ(collider->gameObject().tag(), "FeatureSymbolJoiner");
  // Arms in the order up, down, right, left, whatever the file's order.
  ASSERT_EQ(j->symbolConnectors.size(), 2u);
  // The file lists LEFT before UP, so this order can't come from simply copying the file.
  EXPECT_EQ(j->symbolConnectors[0]->gameObject().name(), "Arm_UP");
  EXPECT_EQ(j->symbolConnectors[1]->gameObject().name(), "Arm_LEFT");
  // A bar's five nodes and a dot's one, each piece with its mesh showing off.
  EXPECT_EQ(j->joinerNodes.size(), 6u);
  ASSERT_EQ(j->symbolMeshes.size(), 2u);
  for (const auto& piece : j->symbolMeshes) {
    ASSERT_TRUE(piece->meshRenderer->mesh);
    // The state is drawn in material slot 1. With no neighbour to join, both pieces must start
    // with the OFF material.
    EXPECT_EQ(piece->meshRenderer->drawnMaterial(1)->name(), "SymbolJoinerMatOFF");
  }
  // The turned bar stands along the tile's left side as the camera sees the tile.
  const auto pieces = j->GetComponentsInChildren<game::SymbolJoinerGroup>();
  ASSERT_EQ(pieces.size(), 2u);
  // Measured in the joiner's own space, so the board's position and rotation drop out. The pieces
  // keep the file's order, which makes pieces[0] the bar turned by 90.
  const engine::Vector3 barCentre = j->transform().InverseTransformPoint(
      pieces[0]->GetComponentInChildren<game::SymbolJoinerNode>()->transform().position());
  // A negative x is the left side, and y at 0 means the bar is centred along it. A turn in the
  // wrong direction would put it at another side and fail here.
  EXPECT_NEAR(barCentre.x, -0.27f, 1e-4f);
  EXPECT_NEAR(barCentre.y, 0, 1e-4f);
  // Four records although the tile has only two arms: their number does not follow the arms.
  EXPECT_EQ(j->tileCheckedConnectorStateDictionary.Count(), 4u);
}

TEST_F(JoinerLevelFileTest, APieceTypeOutsideTheListHasNoMeshAndNoNodes) {
  LoadText(JoinerTile(R"({ "pieces": [{ "type": "BELKA_MID" }] })"));
  auto* piece = Tile(1, 0)->GetComponentInChildren<game::SymbolJoinerGroup>();
  ASSERT_TRUE(piece);
  // The level parser refuses type names it does not know, so a cast is the only way to hand the
  // piece such a value. The piece starts as a valid BELKA_MID, so this also checks that its
  // earlier mesh and nodes are put away.
  piece->SetSymbolJoinerTypeAndActivate(static_cast<game::ESymbolJoinerType>(8));
  EXPECT_TRUE(piece->GetComponentsInChildren<game::SymbolJoinerNode>().empty());
  // Passing true counts inactive objects too. The five nodes are switched off, not destroyed.
  EXPECT_EQ(piece->GetComponentsInChildren<game::SymbolJoinerNode>(true).size(), 5u);
  // The renderer is still found, so its object stays active; only its mesh is empty.
  EXPECT_FALSE(piece->GetComponentInChildren<engine::MeshRenderer>()->mesh);
}

TEST_F(JoinerLevelFileTest, ASymbolShowsItsStateOnItsPieceAndBlinksWithIt) {
  LoadFixture("sym_pair.json");
  game::FeatureSymbolScript* s = Symbol(1, 0);
  // The symbol has to be satisfied from the start, since the GOOD material below is the state the
  // blink then replaces.
  ASSERT_TRUE(s && s->IsOk());
  ASSERT_EQ(s->symbolMeshes.size(), 1u);
  game::SymbolJoinerMesh& piece = *s->symbolMeshes[0];
  // Symbols use the same kind of piece as joiners, with the state in slot 1 as well, but take it
  // from the SymbolFillMat materials instead of SymbolJoinerMat.
  EXPECT_EQ(piece.meshRenderer->drawnMaterial(1)->name(), "SymbolFillMatGOOD");
  s->BlinkOnLevelFinish(0, 0, 1.0f);
  // The blink is seen only after the game has advanced. Two steps are enough for the first finish
  // material to replace GOOD.
  play->Step(2);
  EXPECT_EQ(piece.meshRenderer->drawnMaterial(1)->name(), "SymbolFillMatFINISH_A");
  EXPECT_TRUE(piece.isBlinking);
}

}  // namespace
}  // namespace tilefold_test
