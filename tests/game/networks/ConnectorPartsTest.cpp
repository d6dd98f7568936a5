// The display pieces of connector ends and arms: end caps and masks by an open end's
// direction, line starts out of connected arms, waterfalls.
#include <map>
#include <string>
#include <tuple>

#include "engine/Math.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorInvisibleMask.h"
#include "game/networks/ConnectorLineStart.h"
#include "game/networks/ConnectorMeshTerminator.h"
#include "game/networks/ConnectorWaterfall.h"
#include "tests/game/networks/ConnectorScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using game::ConnectorNodeScript;
using game::EHighlightState;
using nlohmann::json;

using ConnectorPartsTest = ConnectorScenarioTest;

// A cross (four open ends) on each face the camera sees, so that every direction an end can
// point to is there.
std::string OpenCrosses(const std::string& movingType, bool dontCheckInvisibleMask) {
  // One tile description serves all three boards. The cross sits at [1, 1], the middle of a 3 x 3
  // board, with no tile beside it, so that all four of its ends stay open. The moving type and the
  // flag are pasted in as JSON text.
  const std::string tile =
      R"([{"cell": [1, 1], "tileMovingType": ")" + movingType +
      R"(", "featureType": "CONNECTORS", "feature": {"segments": [{"connectorMeshType": "CROSS"}], "dontCheckInvisibleMask": )" +
      (dontCheckInvisibleMask ? "true" : "false") + "}}]";
  // Each face's ends lie in its own plane: Top gives the x and z directions, Right y and z, Front
  // x and y. Together that is all six directions, each met on two faces.
  return R"({"name": "open", "flags": {"is3D": true}, "boards": [
      {"name": "Top", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "places": ["...", "...", "..."]},
      {"name": "Right", "position": [2.5, 0, -2], "rotation": [0, -90, 0], "places": ["...", "...", "..."]},
      {"name": "Front", "position": [0, 0, -2.5], "rotation": [0, 0, 0], "places": ["...", "...", "..."]}],
    "groups": [{"name": "OnTop", "board": "Top", "tiles": )" +
         tile + R"(}, {"name": "OnRight", "board": "Right", "tiles": )" + tile +
         R"(}, {"name": "OnFront", "board": "Front", "tiles": )" + tile + "}]}";
}

// Expected flags of one open end: cap is compared with connectorMeshTerminator->shown, mask with
// connectorInvisibleMask->shown. They say what the end asked for, which for a printed tile's mask
// is not the same as being active in the scene.
struct Shown {
  bool cap, mask;
};

TEST_F(ConnectorPartsTest, AnOpenEndShowsTheCapOrTheMaskItsDirectionGives) {
  // By the end's right vector: on a tile of its own, and printed on the board.
  const std::map<std::tuple<int, int, int>, std::pair<Shown, Shown>> table = {
      {{-1, 0, 0}, {{false, true}, {false, true}}},  {{1, 0, 0}, {{false, false}, {true, false}}},
      {{0, 0, -1}, {{false, false}, {true, false}}}, {{0, 0, 1}, {{false, true}, {false, true}}},
      {{0, 1, 0}, {{false, false}, {true, false}}},  {{0, -1, 0}, {{false, true}, {false, true}}},
  };
  // The two moving types choose the column of the table: MOVABLE reads the first pair,
  // STATIONARY_NO_BG the second. With both values of the flag this makes four levels, each loaded
  // afresh.
  for (const char* movingType : {"MOVABLE", "STATIONARY_NO_BG"}) {
    for (bool dontCheck : {false, true}) {
      SCOPED_TRACE(std::string(movingType) + (dontCheck ? ", masks never checked" : ""));
      LoadText(OpenCrosses(movingType, dontCheck));
      const bool printed = std::string(movingType) == "STATIONARY_NO_BG";
      int seen = 0;
      std::map<std::tuple<int, int, int>, int> directions;
      for (ConnectorNodeScript* node :
           engine::GameObject::FindObjectsOfType<ConnectorNodeScript>()) {
        // The boards are rotated, so the right vector carries float error. Its whole-number form
        // can be looked up exactly as a map key.
        const Vector3Int r = game::MathHelper::ToGridPosition(node->transform().right());
        SCOPED_TRACE(node->tileParent->TileGroupParent->gameObject().name() + " " +
                     node->gameObject().name());
        EXPECT_TRUE(node->isTerminator);
        const auto it = table.find({r.x, r.y, r.z});
        if (it == table.end()) continue;  // pointing into the block
        ++directions[{r.x, r.y, r.z}];
        // The flag outranks the table: with it set, neither cap nor mask may show, in any
        // direction. Without it, an end pointing to (1, 0, 0) shows nothing on a MOVABLE tile but
        // its cap on a printed one.
        const Shown expected =
            dontCheck ? Shown{false, false} : (printed ? it->second.second : it->second.first);
        EXPECT_EQ(node->connectorMeshTerminator->shown, expected.cap);
        EXPECT_EQ(node->connectorInvisibleMask->shown, expected.mask);
        // A board-printed end never draws its mask.
        if (printed) {
          // The flag alone does not prove this: a printed end pointing to (-1, 0, 0) has its
          // mask's shown set to true, yet the mask's object must be inactive.
          EXPECT_FALSE(node->connectorInvisibleMask->gameObject().activeInHierarchy());
        }
        ++seen;
      }
      // These two counts guard the loop itself, which would pass if it found no nodes or skipped
      // some. Three crosses with four ends make 12, so an end that took the early continue would
      // fail here.
      EXPECT_EQ(directions.size(), 6u);
      EXPECT_EQ(seen, 12);
    }
  }
}

// The wires are made STATIONARY_NO_BG because an open end of that type shows either a cap or a
// mask in every direction of the table above. On a MOVABLE tile three directions show neither, and
// the check could pass without the ends having met.
TEST_F(ConnectorPartsTest, EndsThatMeetShowNeitherCapNorMask) {
  json level = ConnectorLevel("con_line");
  for (const char* wire : {"Wire1", "Wire2", "Wire3"})
    GroupOf(level, wire)["tiles"][0]["tileMovingType"] = "STATIONARY_NO_BG";
  LoadText(level.dump());
  for (const char* wire : {"Wire1", "Wire2", "Wire3"})
    for (const auto& node : SegmentOf(wire)->connectorNodes) {
      SCOPED_TRACE(std::string(wire) + " " + node->gameObject().name());
      // This holds for the outer ends of Wire1 and Wire3 too, which face the circles: an end that
      // meets a symbol is no more open than one that meets another connector.
      EXPECT_FALSE(node->isTerminator);
      EXPECT_FALSE(node->connectorMeshTerminator->shown);
      EXPECT_FALSE(node->connectorInvisibleMask->shown);
    }
}

// The tile stands alone in the middle of a three-cell row, so its arms find no partner and change
// state only when a test drives them. The feature argument must be a complete JSON object, as it
// is pasted in unchecked.
std::string OneSymbol(const std::string& featureType, const std::string& feature) {
  return R"({"name": "one", "flags": {"is3D": true}, "boards": [{"name": "Top", "places": ["..."]}],
    "groups": [{"name": "S", "tiles": [{"cell": [1, 0], "featureType": ")" +
         featureType + R"(", "feature": )" + feature + "}]}]}";
}

// Where each shape's line start stands: moved along its right vector from where the level
// put it (the symbols' own offsets), and hidden inside the tile until its arm connects.
TEST_F(ConnectorPartsTest, ALineStartSitsWhereItsShapesArmEndsAndHidesInTheTile) {
  // The shift is added to the common x of 0.42, so a circle's line start is expected at 0.439 and
  // a REAL_HEXA's at 0.30. X has no offset and stays at 0.42.
  struct Case {
    const char* type;
    float shift;
  };
  for (const Case c : {Case{"CIRCLE", 0.019f}, Case{"SQUARE", 0.023f}, Case{"HEXA", 0.07f},
                       Case{"REAL_HEXA", -0.12f}, Case{"X", 0}}) {
    SCOPED_TRACE(c.type);
    LoadText(OneSymbol("SYMBOLS", std::string(R"({"symbolType": ")") + c.type + R"("})"));
    game::ConnectorLineStart* start = Arm(SymbolOf("S"), "RIGHT")->connectorLineStart.get();
    ASSERT_TRUE(start);
    EXPECT_NEAR(start->originalPosition.x, 0.42f + c.shift, 1e-4f);
    // Hiding is animated, so the pose is read only after enough time for it to end.
    // originalPosition is a stored value and can be checked before.
    play->StepSeconds(0.3f);
    EXPECT_EQ(start->transform().localPosition(), start->hiddenPosition);
    EXPECT_FLOAT_EQ(start->hiddenPosition.z, game::ConnectorLineStart::kHiddenLocalZ);
    EXPECT_NEAR(start->transform().localScale().x, game::ConnectorLineStart::kHiddenScale, 1e-6f);
  }
}

// No time is stepped between a connecting call and the checks after it, so the line start must
// reach its full pose within the call. Only the way back to hidden takes time.
TEST_F(ConnectorPartsTest, ALineStartSnapsBackWhenItsArmConnectsAgainWhileItShrinks) {
  LoadText(OneSymbol("SYMBOLS", R"({"symbolType": "CIRCLE"})"));
  game::SymbolConnectorScript* arm = Arm(SymbolOf("S"), "RIGHT");
  game::ConnectorLineStart* start = Arm(SymbolOf("S"), "RIGHT")->connectorLineStart.get();
  arm->AnimateConnected(EHighlightState::GOOD, 0.5f, false);
  EXPECT_EQ(start->transform().localPosition(), start->originalPosition);
  EXPECT_EQ(start->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(start->meshRenderer->drawnMaterial(1), StateMaterial(EHighlightState::GOOD));
  arm->AnimateConnected(EHighlightState::OFF, 0.5f, false);
  // Short enough to stop partway through the shrinking, which the scale below 1 confirms. The next
  // call then has a running animation to interrupt.
  play->StepSeconds(0.1f);
  EXPECT_LT(start->transform().localScale().x, 1.0f);
  arm->AnimateConnected(EHighlightState::ERROR, 0.5f, false);
  EXPECT_EQ(start->transform().localScale(), Vector3(1, 1, 1));
  // The same 0.3 seconds that let a line start hide completely in the test above. If the
  // interrupted shrinking were still running, it would have pulled the line start away from its
  // original position by now.
  play->StepSeconds(0.3f);
  EXPECT_EQ(start->transform().localPosition(), start->originalPosition);
  EXPECT_EQ(start->meshRenderer->drawnMaterial(1), StateMaterial(EHighlightState::ERROR));
}

TEST_F(ConnectorPartsTest, ALaserTilesLineStartsNeverShowAndWaterfallsStayAtZero) {
  LoadText(OneSymbol("SYMBOL_LASERS", R"({"symbolType": "CIRCLE", "lasers": ["RIGHT"]})"));
  game::SymbolConnectorScript* arm = Arm(SymbolOf("S"), "RIGHT");
  // Both parts must exist on the arm, so that the checks below prove they are kept out of sight
  // and not merely absent.
  ASSERT_TRUE(arm && arm->connectorLineStart && arm->connectorWaterfall);
  for (EHighlightState s : {EHighlightState::GOOD, EHighlightState::OFF_BUT_CONNECT}) {
    arm->AnimateConnected(s, 0.5f, false);
    // The same call with GOOD shows the line start of a plain symbol at full size. Here the
    // renderer must stay off, for a satisfied arm and for one that is only connected.
    EXPECT_FALSE(arm->connectorLineStart->meshRenderer->enabled());
    EXPECT_EQ(arm->connectorWaterfall->transform().localScale(), Vector3::zero());
  }
}

}  // namespace
}  // namespace tilefold_test
