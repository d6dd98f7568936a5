// The arms and the visual parts of symbols.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/networks/ConnectorLineBend.h"
#include "game/symbols/GlowPillarScript.h"
#include "game/symbols/SymbolConnectorDeformer.h"
#include "game/symbols/SymbolConnectorRynna.h"
#include "game/symbols/SymbolFillScript.h"
#include "game/symbols/SymbolGlowPillarsContainer.h"
#include "game/symbols/SymbolGlowScript.h"
#include "game/symbols/SymbolMesh.h"
#include "game/symbols/SymbolNames.h"
#include "tests/TestData.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EHighlightState;
using game::FeatureSymbolScript;
using game::SymbolConnectorScript;

using SymbolPartsTest = SymbolScenarioTest;

// Loads small levels into a headless harness and checks how a symbol's arms, line bends, arm
// marks, glow, pillars, mesh and fill look in each connection state. Most tests build a level text
// here, with one tile at cell [1, 0], pass it to LoadText and then reach the parts through
// Symbol(1, 0) and Arm. `feature` is pasted in as raw JSON and must bring its own braces, while
// the two type names get their quotes here. Animated values move on when the test steps `play`, so
// a check straight after a state change sees what was set at once, and one after StepSeconds sees
// the animation's result. A load replaces the harness, so symbols and arms have to be looked up
// again after it.
std::string OneTile(const std::string& featureType, const std::string& feature,
                    const std::string& movingType = "MOVABLE") {
  return R"({ "name": "one", "boards": [{ "name": "Top", "places": ["..."] }],
    "groups": [{ "name": "A", "tiles": [{ "cell": [1, 0], "tileMovingType": ")" +
         movingType + R"(", "featureType": ")" + featureType + R"(", "feature": )" + feature +
         " }] }] }";
}

TEST_F(SymbolPartsTest, AnArmWithoutItsLineBendOnlyRecordsTheState) {
  LoadText(OneTile("SYMBOLS", R"({ "symbolType": "CIRCLE" })"));
  SymbolConnectorScript* built = Arm(Symbol(1, 0), "RIGHT");
  ASSERT_TRUE(built);
  // Level arms come with their bend; a bare one beside them has none.
  engine::GameObject* bare = engine::GameObject::Create("Bare", built->transform().parent());
  // SetUpOnTile is not called for this arm, and GetTileParent is expected to stay null even though
  // the object hangs under the same parent as the level's own arm.
  SymbolConnectorScript* arm = bare->AddComponent<SymbolConnectorScript>();
  const Vector3 position = arm->transform().localPosition();
  const Vector3 scale = arm->transform().localScale();

  arm->AnimateConnected(EHighlightState::GOOD, 0.5f, false);
  play->StepSeconds(0.2f);
  EXPECT_EQ(arm->symbolState, EHighlightState::GOOD);
  EXPECT_FALSE(arm->GetTileParent());
  // Compared exactly: without a bend and a tile nothing may move or scale the arm, not even by a
  // rounding error.
  EXPECT_EQ(arm->transform().localPosition(), position);
  EXPECT_EQ(arm->transform().localScale(), scale);
}

// The bend carries an arm round the edge of the block; a pair on one face only colours it, a
// lone symbol takes it back to nothing.
TEST_F(SymbolPartsTest, LineBendsOfAPairOnOneFaceStayHiddenInTheirColourAndThoseOfALoneSymbolOff) {
  // Passes a missing arm on as null, so that the ASSERT_TRUE on the bend reports a missing arm and
  // a missing bend alike instead of crashing.
  auto bendOf = [](SymbolConnectorScript* arm) {
    return arm ? arm->connectorLineBend.get() : nullptr;
  };
  auto drawn = [](game::ConnectorLineBend* bend) {
    return bend->meshRenderer ? bend->meshRenderer->drawnMaterial(0) : nullptr;
  };

  LoadFixture("sym_pair.json");
  play->StepSeconds(0.5f);
  // These are the two arms that face each other: the right one of column 1 and the left one of
  // column 2.
  for (auto [col, side] : {std::pair{1, "RIGHT"}, std::pair{2, "LEFT"}}) {
    SymbolConnectorScript* arm = Arm(Symbol(col, 0), side);
    game::ConnectorLineBend* bend = bendOf(arm);
    ASSERT_TRUE(bend) << col;
    EXPECT_EQ(arm->symbolState, EHighlightState::GOOD) << col;
    EXPECT_EQ(bend->transform().localScale(), Vector3::zero()) << col;
    // The stored scale must differ from zero; otherwise the zero scale above could come from a
    // bend that has no size at all rather than from one that is hidden.
    EXPECT_NE(bend->originalScale, Vector3::zero()) << col;
    EXPECT_EQ(drawn(bend), game::ConnectorLineBend::GetMaterialFromState(EHighlightState::GOOD))
        << col;
  }

  LoadText(OneTile("SYMBOLS", R"({ "symbolType": "CIRCLE" })"));
  play->StepSeconds(0.5f);
  // With no "arms" given in the level text, the circle must have an arm, and a bend with it, on
  // all four sides.
  for (const char* side : {"UP", "DOWN", "RIGHT", "LEFT"}) {
    game::ConnectorLineBend* bend = bendOf(Arm(Symbol(1, 0), side));
    ASSERT_TRUE(bend) << side;
    EXPECT_EQ(bend->transform().localScale(), Vector3::zero()) << side;
    EXPECT_EQ(drawn(bend), game::ConnectorLineBend::GetMaterialFromState(EHighlightState::OFF))
        << side;
  }
}

TEST_F(SymbolPartsTest, AnArmOnItsTileSlidesOutToTheWidthOfItsShapeAndHidesWhenOff) {
  struct Case {
    const char* type;
    float width;
    float shift;  // along the arm's right vector, at set-up
  };
  for (const Case c : {Case{"CIRCLE", 0.275f, -0.05f}, Case{"SQUARE_EMPTY", 0.275f, 0},
                       Case{"HEXA", 0.215f, 0.04f}, Case{"REAL_HEXA", 0.475f, -0.2f}}) {
    LoadText(OneTile("SYMBOLS", std::string(R"({ "symbolType": ")") + c.type + R"(" })"));
    SymbolConnectorScript* arm = Arm(Symbol(1, 0), "UP");
    ASSERT_TRUE(arm) << c.type;
    // Position and right vector are read before the explicit set-up, because the shift is measured
    // from here: the shown REAL_HEXA arm must stand 0.2 back against its own right vector, the
    // HEXA arm 0.04 forward.
    const Vector3 before = arm->transform().position();
    const Vector3 right = arm->transform().right();

    arm->SetUpOnTile();
    EXPECT_EQ(arm->GetTileParent(), Tile(1, 0)) << c.type;
    // The dot product with (0, 0, 1) leaves the z part, so this says originalPosition.z -
    // hiddenPosition.z = originalPosition.z - 0.2, which means that the hidden position lies at z
    // = 0.2.
    EXPECT_NEAR(Vector3::Dot(arm->originalPosition - arm->hiddenPosition, Vector3(0, 0, 1)),
                arm->originalPosition.z - 0.2f, 1e-5f);
    EXPECT_EQ(arm->transform().localPosition().z, 0.2f) << c.type;
    EXPECT_EQ(arm->symbolState, EHighlightState::OFF) << c.type;

    arm->AnimateConnected(EHighlightState::GOOD, 0, false);
    // No frame has been stepped yet: the arm must stand at its shown position at once, while its
    // width is given 0.15 s to grow.
    EXPECT_EQ(arm->transform().localPosition(), arm->originalPosition) << c.type;
    const Vector3 shown = arm->transform().position();
    // Projects the whole move onto the right vector, so the sideways shift is measured apart from
    // the move out along z.
    EXPECT_NEAR(Vector3::Dot(shown - before, right), c.shift, 1e-4f) << c.type;
    play->StepSeconds(0.15f);
    EXPECT_NEAR(arm->transform().localScale().x, c.width, 1e-5f) << c.type;
    ASSERT_FALSE(arm->meshRenderers.empty());
    // Compared by name, so a drawn material that is a different object of the same name passes
    // too. The OFF check below compares the shared material itself.
    EXPECT_EQ(arm->meshRenderers[0]->drawnMaterial(0)->name(),
              SymbolConnectorScript::GetMaterialFromState(EHighlightState::GOOD)->name());

    arm->AnimateConnected(EHighlightState::OFF, 0, false);
    play->StepSeconds(0.15f);
    // Off, the arm is back at its hidden depth and shrunk to a width of 0.01, not to zero.
    EXPECT_NEAR(arm->transform().localPosition().z, 0.2f, 1e-5f) << c.type;
    EXPECT_NEAR(arm->transform().localScale().x, 0.01f, 1e-5f) << c.type;
    EXPECT_EQ(arm->meshRenderers[0]->sharedMaterials[0],
              SymbolConnectorScript::GetMaterialFromState(EHighlightState::OFF));
  }
}

// A hidden arm leaves a mark on the face, so a player sees which ways a symbol wants to
// connect; once the arm shows it covers its mark.
TEST_F(SymbolPartsTest, EachArmMarksItsWayInTheSymbolsColourAndTheShownArmCoversIt) {
  struct Case {
    const char* type;
    const char* movingType;
    std::vector<std::string> arms;
  };
  for (const Case& c :
       {Case{"CIRCLE", "MOVABLE", {"UP"}}, Case{"HEXA", "STATIONARY", {"LEFT", "DOWN"}},
        Case{"REAL_HEXA", "UNMOVABLE", {"RIGHT", "UP", "DOWN"}}}) {
    std::string arms;
    // Builds the inside of a JSON list: LEFT and DOWN become "LEFT", "DOWN", with the comma left
    // out before the first name.
    for (const std::string& a : c.arms) arms += (arms.empty() ? "\"" : ", \"") + a + "\"";
    LoadText(OneTile(
        "SYMBOLS", std::string(R"({ "symbolType": ")") + c.type + R"(", "arms": [)" + arms + "] }",
        c.movingType));
    FeatureSymbolScript* s = Symbol(1, 0);
    ASSERT_TRUE(s && s->symbolMesh) << c.type;
    engine::Transform& mesh = s->symbolMesh->transform();
    const engine::Material* colour = s->symbolMesh->meshRenderer->sharedMaterials[0];
    size_t marks = 0;
    // Counts the renderers below the symbol mesh, leaving out the mesh's own. Any further child
    // with a renderer would count as a mark and break the comparison with the number of arms.
    for (engine::MeshRenderer* r :
         mesh.gameObject().GetComponentsInChildren<engine::MeshRenderer>())
      marks += r != s->symbolMesh->meshRenderer.get();
    EXPECT_EQ(marks, c.arms.size()) << c.type;

    for (const std::string& side : c.arms) {
      SCOPED_TRACE(std::string(c.type) + " " + side);
      // Marks are found by name, "ArmMark_" and the side, so renaming these children breaks the
      // look-up.
      engine::Transform* mark = mesh.Find("ArmMark_" + side);
      SymbolConnectorScript* arm = Arm(s, side);
      ASSERT_TRUE(mark && arm);
      auto* markRenderer = mark->gameObject().GetComponent<engine::MeshRenderer>();
      // The very same material object, so the mark has the symbol's colour whichever look the
      // moving type gives it.
      EXPECT_EQ(markRenderer->sharedMaterials[0], colour);
      ASSERT_TRUE(arm->GetTileParent()) << "set up with its level";
      arm->AnimateConnected(EHighlightState::GOOD, 0, false);
      play->StepSeconds(0.15f);
      // Every corner of the mark lies on the arm's way and inside the shown bar.
      const engine::Mesh* m = markRenderer->mesh;
      engine::MeshRenderer* bar = arm->meshRenderers[0].get();
      const engine::Vector3 lo = bar->mesh->boundsMin, hi = bar->mesh->boundsMax;
      // The three lowest bits of k choose between the minimum and maximum on x, y and z: k = 5 is
      // binary 101 and takes the maximum x, the minimum y and the maximum z.
      for (int k = 0; k < 8; ++k) {
        const Vector3 p = mark->localToWorldMatrix().MultiplyPoint3x4(
            {k & 1 ? m->boundsMax.x : m->boundsMin.x, k & 2 ? m->boundsMax.y : m->boundsMin.y,
             k & 4 ? m->boundsMax.z : m->boundsMin.z});
        // An arm's right vector points away from the tile, so more than 0.2 along it keeps the
        // mark off the centre and on its own side.
        EXPECT_GT(Vector3::Dot(p - Tile(1, 0)->transform().position(), arm->transform().right()),
                  0.2f);
        // Taken into the bar's local space, where the mesh bounds are a plain box. This holds for
        // an arm on any side and takes in the width the arm has just grown to.
        const Vector3 q = bar->transform().InverseTransformPoint(p);
        EXPECT_TRUE(q.x >= lo.x - 1e-3f && q.x <= hi.x + 1e-3f && q.y >= lo.y - 1e-3f &&
                    q.y <= hi.y + 1e-3f && q.z >= lo.z - 1e-3f && q.z <= hi.z + 1e-3f)
            << "corner " << k << " outside the shown arm: " << q.x << " " << q.y << " " << q.z;
      }
    }
  }
  // A laser side gets no mark, even though the tile does have an arm on that side, as the next
  // test shows.
  LoadText(OneTile("SYMBOL_LASERS", R"({ "symbolType": "X", "lasers": ["RIGHT"] })"));
  EXPECT_FALSE(Symbol(1, 0)->symbolMesh->transform().Find("ArmMark_RIGHT")) << "laser pads show";
}

TEST_F(SymbolPartsTest, ArmsOfLaserTilesRecordTheirStateButAreNeverSeen) {
  LoadText(OneTile("SYMBOL_LASERS", R"({ "symbolType": "X", "lasers": ["RIGHT"] })"));
  SymbolConnectorScript* arm = Arm(Symbol(1, 0), "RIGHT");
  ASSERT_TRUE(arm);
  arm->SetUpOnTile();
  arm->AnimateConnected(EHighlightState::GOOD, 0, false);
  EXPECT_EQ(arm->symbolState, EHighlightState::GOOD);
  // Without this check an empty list would let the loop below pass with nothing tested.
  ASSERT_FALSE(arm->meshRenderers.empty());
  for (const auto& r : arm->meshRenderers) EXPECT_FALSE(r->enabled());
}

TEST_F(SymbolPartsTest, TheArmsRenderOrderPieceKeepsItsQueueAfterAMaterialChange) {
  LoadText(OneTile("SYMBOLS", R"({ "symbolType": "CIRCLE" })"));
  SymbolConnectorScript* arm = Arm(Symbol(1, 0), "LEFT");
  arm->SetUpOnTile();
  // The new state puts another material on the arm, and that material could bring a queue of its
  // own. What is drawn afterwards must still carry kRenderQueue.
  arm->AnimateConnected(EHighlightState::ERROR, 0, false);
  ASSERT_TRUE(arm->connectorRynna);
  for (const auto& r : arm->connectorRynna->renderers)
    EXPECT_EQ(r->drawnMaterial(0)->renderQueue, game::SymbolConnectorRynna::kRenderQueue);
}

TEST_F(SymbolPartsTest, GlowAndPillarsFollowTheSymbolsState) {
  LoadFixture("sym_conflict.json");
  play->StepSeconds(1.0f);
  struct Case {
    int col;
    engine::Color glow;
    float pillarMin, pillarMax;
  };
  // The pillars have risen and breathe between 0.02 and 0.029.
  for (const Case c : {Case{0, engine::Color(0, 1, 0, 0.5f), 0.019f, 0.1f},
                       Case{2, engine::Color(1, 0, 0, 0.3f), 0.019f, 0.07f}}) {
    FeatureSymbolScript* s = Symbol(c.col, 0);
    ASSERT_TRUE(s->symbolGlow && s->symbolGlowPillarsContainer);
    const engine::Color got = s->symbolGlow->spriteRenderer->color;
    EXPECT_NEAR(got.r, c.glow.r, 1e-4f) << c.col;
    EXPECT_NEAR(got.g, c.glow.g, 1e-4f) << c.col;
    EXPECT_NEAR(got.a, c.glow.a, 1e-4f) << c.col;
    ASSERT_EQ(s->symbolGlowPillarsContainer->glowPillarScripts.size(), 4u);
    for (const auto& p : s->symbolGlowPillarsContainer->glowPillarScripts) {
      EXPECT_GE(p->transform().localScale().y, c.pillarMin) << c.col;
      EXPECT_LE(p->transform().localScale().y, c.pillarMax + 1e-4f) << c.col;
    }
  }

  // Off again: the glow turns transparent and the pillars go down.
  FeatureSymbolScript* s = Symbol(0, 0);
  // One call on the symbol reaches both its glow and its pillars. IsOk must answer false at once,
  // before a frame has passed.
  s->SetConnectionState(EHighlightState::OFF);
  EXPECT_FALSE(s->IsOk());
  play->StepSeconds(1.0f);
  EXPECT_EQ(s->symbolGlow->spriteRenderer->color.a, 0.0f);
  for (const auto& p : s->symbolGlowPillarsContainer->glowPillarScripts)
    EXPECT_NEAR(p->transform().localScale().y, 0.0f, 1e-5f);
}

// Every check shows each symbol's state again: its pillars stop where they stand, wait their
// own delays and rise again, whatever they were doing.
TEST_F(SymbolPartsTest, PillarsAskedAgainStopWaitAndRiseAgainToTheLastStateAsked) {
  // The heights a rising pillar reaches for each state before it settles into breathing; they
  // match the upper bounds of the test above.
  constexpr float kGood = 0.1f, kError = 0.07f;
  struct Case {
    const char* name;
    std::vector<EHighlightState> asked;  // 0.35 s apart: the later ones come mid-rise
    float peakAtLeast;                   // after the last one
    float endMin, endMax;                // where they end or breathe
  };
  for (const Case& c :
       {Case{"the same state at rest", {EHighlightState::GOOD}, kGood, 0.019f, kGood},
        Case{"again mid-rise",
             {EHighlightState::OFF, EHighlightState::GOOD, EHighlightState::GOOD},
             kGood,
             0.019f,
             kGood},
        Case{"down mid-rise", {EHighlightState::GOOD, EHighlightState::OFF}, 0, 0, 0},
        Case{"to error mid-rise",
             {EHighlightState::GOOD, EHighlightState::ERROR},
             kError,
             0.019f,
             kError}}) {
    LoadFixture("sym_conflict.json");
    // Long enough for the pillars' first rise to be over, so the first request of each case finds
    // them at rest and breathing.
    play->StepSeconds(1.5f);
    FeatureSymbolScript* s = Symbol(0, 0);
    ASSERT_TRUE(s->IsOk()) << c.name;
    const auto& pillars = s->symbolGlowPillarsContainer->glowPillarScripts;
    ASSERT_EQ(pillars.size(), 4u);
    // Returns the heights by value, so a list taken earlier stays as it was while the pillars move
    // on.
    auto heights = [&] {
      std::vector<float> h;
      for (const auto& p : pillars) h.push_back(p->transform().localScale().y);
      return h;
    };
    for (size_t i = 0; i < c.asked.size(); ++i) {
      s->SetConnectionState(c.asked[i]);
      // They hold still until the shortest delay is over.
      const std::vector<float> before = heights();
      // Exact equality, since a waiting pillar must not move at all. The list is taken after the
      // request, so it holds the heights at which the pillars were stopped.
      play->StepSeconds(0.18f);
      EXPECT_EQ(heights(), before) << c.name << " #" << i;
      // 0.18 s and 0.17 s make up the 0.35 s between two requests. After the last request the rest
      // is left out, and the frame loop below takes over while the pillars are still low.
      if (i + 1 < c.asked.size()) play->StepSeconds(0.17f);
    }
    // Starts below any height a pillar can have, so the first frame sets the real value.
    std::vector<float> peak(4, -1);
    // Read frame by frame because a pillar passes through its peak and then sinks to its breathing
    // height; a single reading at the end would miss it.
    for (int frame = 0; frame < 240; ++frame) {
      play->Step();
      const std::vector<float> h = heights();
      for (size_t i = 0; i < 4; ++i) peak[i] = std::max(peak[i], h[i]);
    }
    const EHighlightState last = c.asked.back();
    for (size_t i = 0; i < 4; ++i) {
      const float y = pillars[i]->transform().localScale().y;
      EXPECT_GE(peak[i], c.peakAtLeast) << c.name << " pillar " << i;
      EXPECT_GE(y, c.endMin) << c.name << " pillar " << i;
      EXPECT_LE(y, c.endMax + 1e-4f) << c.name << " pillar " << i;
      const engine::SpriteRenderer* sprite = pillars[i]->spriteRenderer.get();
      // OFF is expected to leave the good colour too: in "down mid-rise" the pillars were green
      // when asked to go down, and they sink without changing colour.
      const engine::Material* material = last == EHighlightState::ERROR
                                             ? pillars[i]->materialError.get()
                                             : pillars[i]->materialGood.get();
      EXPECT_EQ(sprite->color.r, material->color().r) << c.name << " pillar " << i;
      EXPECT_EQ(sprite->color.g, material->color().g) << c.name << " pillar " << i;
      if (last == EHighlightState::GOOD) {
        EXPECT_EQ(sprite->color.a, 0.5f) << c.name;
      }
    }
    // Down and still, nothing is left animating them.
    EXPECT_EQ(engine::tween::IsTweening(s->symbolGlowPillarsContainer.get()),
              last != EHighlightState::OFF)
        << c.name;
  }
}

TEST_F(SymbolPartsTest, TheGlowEndsInTheLastStateAskedWhateverItShowedBefore) {
  LoadFixture("sym_conflict.json");
  play->StepSeconds(1.0f);
  game::SymbolGlowScript* glow = Symbol(0, 0)->symbolGlow.get();
  ASSERT_TRUE(glow);
  const engine::Color good(0, 1, 0, 0.5f), error(1, 0, 0, 0.3f);
  struct Case {
    const char* name;
    std::vector<EHighlightState> asked;  // in one frame, the last one wins
  };
  for (const Case& c :
       {Case{"the same again", {EHighlightState::GOOD}},
        Case{"away and back before a frame", {EHighlightState::ERROR, EHighlightState::GOOD}},
        Case{"away", {EHighlightState::GOOD, EHighlightState::ERROR}}}) {
    // Each case starts from a settled green glow, so the red left by a case before it cannot
    // influence the result.
    glow->SetConnectionState(EHighlightState::GOOD);
    play->StepSeconds(0.5f);
    ASSERT_EQ(glow->spriteRenderer->color, good) << c.name;
    // No frame is stepped between the requests, so in "away and back" the red is replaced by green
    // before it could be shown.
    for (EHighlightState st : c.asked) glow->SetConnectionState(st);
    play->StepSeconds(0.5f);
    const engine::Color want = c.asked.back() == EHighlightState::GOOD ? good : error;
    EXPECT_EQ(glow->spriteRenderer->color, want) << c.name;
    // Unlike the pillars, the glow comes to rest. A tween left over from a replaced request would
    // still be running here and could pull the colour away from the last state.
    EXPECT_FALSE(engine::tween::IsTweening(glow->spriteRenderer.get())) << c.name;
  }
}

TEST_F(SymbolPartsTest, NothingShowsAStateBeforeTheLevelsFirstCheck) {
  // Checked, the pair on the left is good and the square beside it in conflict.
  play = std::make_unique<session::PlayHarness>();
  // Loaded by hand because LoadFixture waits until the level is playable, and by then the first
  // check has already run.
  ASSERT_TRUE(play->LoadLevelFile(tests::DataPath() + "/levels/sym_conflict.json").ok());
  play->Step(1);
  ASSERT_TRUE(play->Manager()->IsLevelAnimation) << "the first check must not have run yet";
  // Columns 0 and 1 are the pair that will turn good, column 2 the square that will be in
  // conflict; until the check all three must look off.
  for (int col : {0, 1, 2}) {
    FeatureSymbolScript* s = Symbol(col, 0);
    ASSERT_TRUE(s->symbolGlow && s->symbolGlowPillarsContainer) << col;
    EXPECT_EQ(s->symbolGlow->spriteRenderer->color.a, 0.0f) << col;
    for (const auto& p : s->symbolGlowPillarsContainer->glowPillarScripts)
      EXPECT_EQ(p->transform().localScale().y, 0.0f) << col;
    for (const auto& arm : s->symbolConnectors) {
      EXPECT_EQ(arm->symbolState, EHighlightState::OFF) << col;
      EXPECT_NEAR(arm->transform().localPosition().z, 0.2f, 1e-4f) << col << " arm hidden";
    }
  }

  ASSERT_TRUE(play->WaitUntilPlayable());
  // The fade need not be over by now: the conflict glow ends at an alpha of 0.3, and passing 0.2
  // is enough to show that the check has reached it.
  play->StepSeconds(0.1f);
  EXPECT_GT(Symbol(2, 0)->symbolGlow->spriteRenderer->color.a, 0.2f) << "checked, it shows";
}

TEST_F(SymbolPartsTest, SymbolMeshFillAndGlowSpriteComeFromTheShape) {
  struct Case {
    const char* type;
    const char* movingType;
    bool lightLook;
    bool ownFill;
  };
  for (const Case c :
       {Case{"CIRCLE", "MOVABLE", false, true}, Case{"X", "UNMOVABLE", true, false},
        Case{"HEXA", "STATIONARY", true, true}, Case{"SQUARE", "UNMOVABLE_ROTABLE", true, false}}) {
    LoadText(
        OneTile("SYMBOLS", std::string(R"({ "symbolType": ")") + c.type + R"(" })", c.movingType));
    FeatureSymbolScript* s = Symbol(1, 0);
    ASSERT_TRUE(s->symbolMesh) << c.type;
    const std::string lower = game::SymbolNames::LowerSymbolTypeName(s->symbolType);
    auto* mesh = s->symbolMesh->meshRenderer.get();
    // Compares two truth values, so it works both ways: a movable symbol must not have the light
    // material, and the other three moving types must have it.
    EXPECT_EQ(
        mesh->sharedMaterials[0] == engine::Resources::LoadMaterial("Materials/SymbolMatOFF_Light"),
        c.lightLook)
        << c.type;
    EXPECT_EQ(s->symbolGlow->spriteRenderer->sprite,
              engine::Resources::LoadSprite("Sprites/glow_podkladka_" + lower))
        << c.type;
    ASSERT_TRUE(s->symbolFill) << c.type;
    // The fill is there from the start but scaled to nothing, as the lone symbol has no
    // connection.
    EXPECT_EQ(s->symbolFill->transform().localScale(), Vector3::zero()) << c.type;
    // X and SQUARE have no fill model of their own and use the symbol's model again; CIRCLE and
    // HEXA load the one ending in "_fill".
    const std::string fill =
        c.ownFill ? "Models/symbol_" + lower + "_fill" : "Models/symbol_" + lower;
    EXPECT_EQ(s->symbolFill->meshRenderer->mesh, engine::Resources::LoadMesh(fill)) << c.type;
  }
}

TEST_F(SymbolPartsTest, TheDeformerStretchesItsPieceBetweenItsEnds) {
  // The level plays no part in the result; it is loaded so that there is a running game to step.
  LoadText(OneTile("NONE", "{}"));
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  a->transform().SetPosition({1, 0, 0});
  b->transform().SetPosition({1, 2, 0});
  engine::GameObject* piece = engine::GameObject::Create("Piece");
  auto* d = piece->AddComponent<game::SymbolConnectorDeformer>();
  d->start = &a->transform();
  d->SetPair(&b->transform());
  // The ends are 2 apart along y, so the piece gets an x scale of 2 * 0.5 = 1, stands midway at
  // (1, 1, 0) and turns its right vector from start to end, to (0, 1, 0).
  d->factor = 0.5f;
  play->Step(2);
  EXPECT_TRUE(d->updateScale);
  EXPECT_NEAR(Vector3::Distance(piece->transform().position(), {1, 1, 0}), 0, 1e-5f);
  EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(piece->transform().right(), {0, 1, 0}), 0, 1e-5f);

  d->SetUpdateScale(false);
  // From (1, 0, 0) to (5, 2, 0) is about 4.47, which would give a scale of about 2.24. With
  // scaling switched off it has to stay at 1.
  b->transform().SetPosition({5, 2, 0});
  play->Step();
  EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(SymbolPartsTest, RandomizeDrawsEveryShapeButNone) {
  LoadText(OneTile("SYMBOLS", R"({ "symbolType": "CIRCLE" })"));
  FeatureSymbolScript* s = Symbol(1, 0);
  std::set<int> seen;
  // With nine shapes, 400 draws make it practically impossible to miss one if they are drawn about
  // evenly, so the test needs no fixed seed.
  for (int i = 0; i < 400; ++i) {
    const game::ESymbolType t = s->Randomize();
    // Randomize also stores the shape it returns in the symbol.
    EXPECT_EQ(s->GetSymbolType(), t);
    seen.insert(static_cast<int>(t));
  }
  // Comparing whole sets fails on a shape that was not drawn and also on any value outside 1 to 9,
  // such as 0.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace tilefold_test
