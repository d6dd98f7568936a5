// Laser symbols reaching along beams in levels loaded from files.
#include <functional>
#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "game/core/GameManagerScript.h"
#include "game/symbols/LaserBeamAnimator.h"
#include "game/symbols/LaserBeamEmitter.h"
#include "game/symbols/LaserBeamPodkladka.h"
#include "game/symbols/LaserBeamPodkladkaGlow.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "tests/game/symbols/SymbolScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::EHighlightState;
using game::FeatureSymbolScript;
using game::LaserBeamAnimator;
using game::LaserBeamContainer;

using LaserTest = SymbolScenarioTest;

// Counts the segments at full length. Destroyed ones are skipped, and the 0.99 limit leaves out
// those still growing as well as the last one, which stays at scale 0.
int GrownSegments(const LaserBeamContainer* c) {
  int n = 0;
  for (const auto& s : c->laserBeamAnimators)
    if (s && s->transform().localScale().x > 0.99f) ++n;
  return n;
}

// Three lasers in a row: A shoots right at C, B stands in between with the given sides.
std::string RowWithMiddleLaser(const std::string& middleSides) {
  // The argument goes into the JSON as it is, so it must be a whole array such as ["UP"]. The
  // cells are 0, 3 and 6, which leaves two empty places on either side of the middle laser.
  return R"({
    "name": "laser_row",
    "boards": [{ "name": "Top", "places": ["......."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
      { "name": "B", "tiles": [{ "cell": [3, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": )" +
         middleSides + R"( } }] },
      { "name": "C", "tiles": [{ "cell": [6, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["LEFT"] } }] }
    ]
  })";
}

TEST_F(LaserTest, RegistryHasOneRecordPerLaserSideUpFirst) {
  // The file lists RIGHT before UP, so finding UP first shows that the registry has its own order
  // and does not follow the file.
  LoadText(R"({
    "name": "laser_sides",
    "boards": [{ "name": "Top", "places": ["..."] }],
    "groups": [{ "name": "A", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOL_LASERS",
      "feature": { "symbolType": "X", "lasers": ["RIGHT", "UP"] } }] }]
  })");
  FeatureSymbolScript* s = Symbol(1, 0);
  ASSERT_TRUE(s);
  // The two sides without a laser have no record, so looking one up by such a side finds nothing.
  ASSERT_EQ(s->tileCheckedConnectorStateDictionary.Count(), 2u);
  auto it = s->tileCheckedConnectorStateDictionary.begin();
  EXPECT_EQ(it->first, Key(s, "UP"));
  ++it;
  EXPECT_EQ(it->first, Key(s, "RIGHT"));
  EXPECT_EQ(s->maxSearchDistance, 100.0f);
}

TEST_F(LaserTest, APartnerEightCellsAwayGetsABeamOfSevenGrownSegmentsFromTheSearcher) {
  LoadFixture("sym_lasers.json");
  FeatureSymbolScript* a = Symbol(0, 0);
  FeatureSymbolScript* b = Symbol(8, 0);
  ASSERT_TRUE(a && b);
  // The partners are known as soon as the level is loaded; only the drawing of the beam needs
  // time, hence the wait further down.
  EXPECT_TRUE(a->IsOk());
  EXPECT_TRUE(b->IsOk());
  EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), b);
  EXPECT_EQ(Record(b, "LEFT")->connectedTile.get(), a);

  play->StepSeconds(0.3f);
  LaserBeamContainer* ca = Container(a, "RIGHT");
  LaserBeamContainer* cb = Container(b, "LEFT");
  ASSERT_TRUE(ca && cb);
  // Seven grown segments chained end to start, and one last left at scale 0.
  ASSERT_EQ(ca->laserBeamAnimators.size(), 8u);
  EXPECT_EQ(GrownSegments(ca), 7);
  // The last segment has no length but still has a place: it stands where the seventh ends, which
  // the distance of 7 below confirms.
  EXPECT_EQ(ca->laserBeamAnimators.back()->transform().localScale(), Vector3::zero());
  const Vector3 start = ca->transform().position();
  const Vector3 last = ca->laserBeamAnimators.back()->transform().position();
  EXPECT_NEAR(Vector3::Distance(start, last), 7.0f, 1e-3f);
  // Distance alone would also allow a beam in the wrong direction; a product of 1 ties it to the
  // side the laser shoots from.
  EXPECT_NEAR(Vector3::Dot((last - start).normalized(), a->transform().right()), 1.0f, 1e-4f);
  EXPECT_TRUE(ca->endOfLaserBall);
  // Only the searching side builds a beam.
  EXPECT_TRUE(cb->laserBeamAnimators.empty());
}

TEST_F(LaserTest, ASearchOfThePartnerTakesTheOldBeamBackAndBuildsItsOwn) {
  LoadFixture("sym_lasers.json");
  FeatureSymbolScript* a = Symbol(0, 0);
  FeatureSymbolScript* b = Symbol(8, 0);
  play->StepSeconds(0.3f);
  LaserBeamContainer* ca = Container(a, "RIGHT");
  LaserBeamContainer* cb = Container(b, "LEFT");
  // A copy of the references, because the container's own list is emptied when the beam is taken
  // back and the segments could not be followed any more.
  std::vector<engine::Ref<LaserBeamAnimator>> old = ca->laserBeamAnimators;
  ASSERT_EQ(old.size(), 8u);

  // The break has to come first: it opens the link between the two, so that the check after it
  // searches again, this time from b's side.
  b->BreakConnectorConnectionOnMove(Side(b, "LEFT"));
  bool connected = false;
  b->CheckConnections(connected);

  EXPECT_TRUE(ca->laserBeamAnimators.empty());
  EXPECT_FALSE(ca->endOfLaserBall);
  // The old segments are cut loose from the laser at once, but live on by themselves until their
  // vanishing is over.
  for (const auto& s : old) EXPECT_EQ(s->transform().parent(), nullptr);
  EXPECT_EQ(Record(b, "LEFT")->connectedTile.get(), a);
  EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), b);
  // The partner's record is filled in by the search from the other side, so a counts as checked
  // without having searched itself.
  EXPECT_TRUE(Record(a, "RIGHT")->wasChecked);

  // The old segments vanish from the start outwards within 0.18 s, then are gone.
  play->StepSeconds(4 * LaserBeamAnimator::totalAnimationTime / 8 + 0.02f);
  // About 0.11 s have passed: half of 0.18 s and 0.02 s more. The first segment is gone by then,
  // while the seventh, near the far end, still stands.
  EXPECT_FALSE(old.front());
  EXPECT_TRUE(old[6]);
  play->StepSeconds(0.2f);
  for (const auto& s : old) EXPECT_FALSE(s);
  // Taking back and growing overlap: b's own seven segments are complete by the time the old ones
  // have gone.
  EXPECT_EQ(GrownSegments(cb), 7);
}

// One row: a laser at 0 shoots right; `between` lists other tiles as (cell, feature) pairs.
std::string BeamRow(int width, const std::vector<std::pair<int, std::string>>& between) {
  // The shooting laser has cell 0, so `between` must keep to cells from 1 up to width - 1, each
  // used once. Each feature is a piece of JSON put into the tile as it stands.
  std::string groups = R"({ "name": "A", "tiles": [{ "cell": [0, 0], "featureType":
    "SYMBOL_LASERS", "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] })";
  for (const auto& [cell, feature] : between)
    groups += R"(, { "name": "T)" + std::to_string(cell) + R"(", "tiles": [{ "cell": [)" +
              std::to_string(cell) + ", 0], " + feature + "}] }";
  return R"({ "name": "beam_row", "boards": [{ "name": "Top", "places": [")" +
         std::string(static_cast<size_t>(width), '.') + R"("] }], "groups": [)" + groups + "]}";
}

TEST_F(LaserTest, ABeamStopsAtItsFirstStopHoweverFarAlongTheRow) {
  const std::string partner = R"("featureType": "SYMBOL_LASERS",
    "feature": { "symbolType": "X", "lasers": ["LEFT"] })";
  const std::string across = R"("featureType": "SYMBOL_LASERS",
    "feature": { "symbolType": "X", "lasers": ["UP"] })";
  const std::string plain = R"("featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE" })";
  const std::string walled =
      R"("featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE", "walls": ["LEFT"] })";
  // Fills the cells from 1 to `last` with plain symbols that a beam should pass.
  auto plainsUpTo = [&](int last) {
    std::vector<std::pair<int, std::string>> tiles;
    for (int c = 1; c <= last; ++c) tiles.emplace_back(c, plain);
    return tiles;
  };
  // Takes the list by value, so adding a tile leaves the caller's own list alone.
  auto with = [](std::vector<std::pair<int, std::string>> tiles, int cell, std::string feature) {
    tiles.emplace_back(cell, std::move(feature));
    return tiles;
  };
  struct Case {
    const char* what;
    int width;
    std::vector<std::pair<int, std::string>> tiles;
    int partnerAt;  // -1: none
  };
  // In "behind a wall" the plain symbol at 4 has its wall on the LEFT, the side the beam arrives
  // at, and so the partner at 9 is not reached. In "past lasers across the beam" four lasers
  // facing UP are crossed, two of them side by side, and the partner at 20 is still found.
  const Case cases[] = {
      {"next place", 3, {{1, partner}}, 1},
      {"across a row of plain symbols", 30, with(plainsUpTo(27), 28, partner), 28},
      {"behind a gap", 12, {{9, partner}}, 9},
      {"behind a wall", 12, {{4, walled}, {9, partner}}, -1},
      {"past lasers across the beam",
       24,
       {{3, across}, {7, across}, {8, across}, {15, across}, {20, partner}},
       20},
      {"the nearer of two", 16, {{5, partner}, {11, partner}}, 5},
      {"nothing on the row", 30, plainsUpTo(29), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(BeamRow(c.width, c.tiles));
    FeatureSymbolScript* a = Symbol(0, 0);
    ASSERT_TRUE(a);
    // Null stands for "no partner", so the comparison below covers both outcomes.
    FeatureSymbolScript* expected = c.partnerAt >= 0 ? Symbol(c.partnerAt, 0) : nullptr;
    EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), expected);
    EXPECT_EQ(a->IsOk(), expected != nullptr);
    // A link has to be entered on both ends; a one-sided record would leave the partner unaware of
    // the laser that reached it.
    if (expected) {
      EXPECT_EQ(Record(expected, "LEFT")->connectedTile.get(), a);
    }
  }
}

TEST_F(LaserTest, ALaserFacingTheBeamWithoutFacingBackBlocksItOtherLasersArePassedBy) {
  struct Case {
    const char* middle;
    bool blocked;
  };
  // A shoots right. A middle laser that also faces RIGHT lies along the beam but turns its back to
  // A, so it blocks. One that faces UP only lies across it and is passed.
  for (const Case c : {Case{R"(["RIGHT"])", true}, Case{R"(["UP"])", false}}) {
    LoadText(RowWithMiddleLaser(c.middle));
    FeatureSymbolScript* a = Symbol(0, 0);
    FeatureSymbolScript* b = Symbol(3, 0);
    FeatureSymbolScript* far = Symbol(6, 0);
    ASSERT_TRUE(a && b && far) << c.middle;
    if (c.blocked) {
      EXPECT_FALSE(a->IsOk()) << c.middle;
      // A blocked side does not count as checked, which sets it apart from a side that has found
      // its partner.
      EXPECT_FALSE(Record(a, "RIGHT")->wasChecked) << c.middle;
      EXPECT_FALSE(Record(a, "RIGHT")->connectedTile) << c.middle;
      // The far laser meets the middle one, which faces it.
      EXPECT_EQ(Record(far, "LEFT")->connectedTile.get(), b) << c.middle;
    } else {
      EXPECT_TRUE(a->IsOk()) << c.middle;
      EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), far) << c.middle;
      EXPECT_TRUE(far->IsOk()) << c.middle;
      // The crossed laser gains nothing from the beam passing over it: its own side faces UP,
      // where there is no partner.
      EXPECT_FALSE(b->IsOk()) << c.middle;
    }
  }
}

TEST_F(LaserTest, LasersAndOrdinarySymbolsIgnoreEachOther) {
  // The plain tile carries the same symbolType X as the lasers, so an equal type alone must not be
  // enough to link them.
  LoadText(R"({
    "name": "mixed",
    "boards": [{ "name": "Top", "places": ["...."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
      { "name": "B", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS",
        "feature": { "symbolType": "X" } }] },
      { "name": "C", "tiles": [{ "cell": [3, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["LEFT"] } }] }
    ]
  })");
  EXPECT_EQ(Record(Symbol(0, 0), "RIGHT")->connectedTile.get(), Symbol(3, 0));
  EXPECT_FALSE(Symbol(1, 0)->IsOk());
  // The plain symbol does have a record for its left side and the laser is its direct neighbour,
  // yet the record stays empty.
  EXPECT_FALSE(Record(Symbol(1, 0), "LEFT")->connectedTile);
}

TEST_F(LaserTest, ANeighbourLessThanOneUnitAwayGetsOnlyTheBallAndThePad) {
  LoadText(R"({
    "name": "close",
    "boards": [{ "name": "Top", "places": [".."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
      { "name": "B", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOL_LASERS",
        "feature": { "symbolType": "X", "lasers": ["LEFT"] } }] }
    ]
  })");
  FeatureSymbolScript* a = Symbol(0, 0);
  play->StepSeconds(0.5f);
  LaserBeamContainer* c = Container(a, "RIGHT");
  ASSERT_TRUE(c);
  // The same rule as for longer beams: n cells apart gives n segments, of which n - 1 grow. Here n
  // is 1, so the only segment is the one left at scale 0.
  ASSERT_EQ(c->laserBeamAnimators.size(), 1u);
  EXPECT_EQ(GrownSegments(c), 0);
  EXPECT_TRUE(c->endOfLaserBall);
  // The pad appears at both ends, unlike the beam, which only the searching side builds.
  for (FeatureSymbolScript* s : {a, Symbol(1, 0)}) {
    auto* pad = s->GetComponentInChildren<game::LaserBeamPodkladka>();
    ASSERT_TRUE(pad);
    EXPECT_NEAR(pad->transform().localScale().x, 0.015f, 1e-4f);
    EXPECT_EQ(pad->spriteRenderer->color, engine::Color::green());
  }
}

TEST_F(LaserTest, MovingALaserAwayTakesBothBeamsBackAndQueuesThePartner) {
  LoadFixture("sym_lasers.json");
  FeatureSymbolScript* a = Symbol(0, 0);
  FeatureSymbolScript* b = Symbol(8, 0);
  play->StepSeconds(0.3f);

  // Only b is told to break its connections, but the beam belongs to a, so the call has to reach
  // through the link and clear the partner's container and record too.
  b->BreakConnectionsOnMove(true);
  EXPECT_TRUE(Container(a, "RIGHT")->laserBeamAnimators.empty());
  EXPECT_FALSE(Record(a, "RIGHT")->connectedTile);
  EXPECT_FALSE(Record(a, "RIGHT")->wasChecked);
  EXPECT_FALSE(Record(b, "LEFT")->connectedTile);
  // Read before any further step. The queue holds tiles, not symbols, and only the partner that
  // was left behind is in it, not the laser that moved.
  const auto& queue = play->Manager()->tileScriptsToCheckConnections;
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].get(), Tile(0, 0));

  // The pad does not vanish at once; it needs time to shrink to nothing.
  play->StepSeconds(0.3f);
  auto* pad = a->GetComponentInChildren<game::LaserBeamPodkladka>();
  EXPECT_EQ(pad->transform().localScale(), Vector3::zero());
}

// Checks of a board at rest do not walk the beams again; whatever reaches a beam between two
// checks must still reach the laser's records.
TEST_F(LaserTest, ABeamSeesItsBlockerComeAndGoBetweenChecksOfABoardAtRest) {
  // The blocker faces RIGHT, turning its back to A, so it stops the beam when it stands in row 0
  // and leaves it open in row 1.
  auto row = [](int blockerRow) {
    return R"({ "name": "blocker", "boards": [{ "name": "Top", "places": [".......", "......."] }],
      "groups": [
        { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOL_LASERS",
          "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
        { "name": "B", "tiles": [{ "cell": [3, )" +
           std::to_string(blockerRow) + R"(], "featureType": "SYMBOL_LASERS",
          "feature": { "symbolType": "X", "lasers": ["RIGHT"] } }] },
        { "name": "C", "tiles": [{ "cell": [6, 0], "featureType": "SYMBOL_LASERS",
          "feature": { "symbolType": "X", "lasers": ["LEFT"] } }] } ] })";
  };
  // Shifts the whole group so that the given tile lands on the target, wherever the tile sits
  // within its group. It sets the transform directly, without a call that breaks connections, so
  // the next check has to notice the change by itself.
  auto moveTo = [](game::TileScript* tile, Vector3 target) {
    engine::Transform& group = tile->TileGroupParent->transform();
    group.SetPosition(group.position() + target - tile->transform().position());
  };
  struct Case {
    const char* what;
    int blockerRow;
    bool connectedBefore, connectedAfter;
    // What happens to the board between two checks.
    std::function<void()> change;
  };
  // The changes look up their tiles when they are run, not when the table is built, because each
  // case loads its own level first.
  const Case cases[] = {
      {"moved into the beam", 1, true, false,
       [&] {
         // Three units along A's own right is the place between the two lasers, measured from A
         // and not from the board's cells.
         FeatureSymbolScript* a = Symbol(0, 0);
         moveTo(Tile(3, 1), a->transform().position() + a->transform().right() * 3.0f);
       }},
      {"moved off the beam", 0, false, true,
       [&] {
         moveTo(Tile(3, 0),
                Tile(3, 0)->transform().position() + Symbol(0, 0)->transform().up() * 1.0f);
       }},
      {"switched off", 0, false, true, [this] { Tile(3, 0)->gameObject().SetActive(false); }},
      {"destroyed", 0, false, true,
       [this] {
         engine::Destroy(&Tile(3, 0)->TileGroupParent->gameObject());
         // A frame passes after the destruction, before the connections are checked again.
         play->Step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadText(row(c.blockerRow));
    FeatureSymbolScript* a = Symbol(0, 0);
    FeatureSymbolScript* far = Symbol(6, 0);
    ASSERT_TRUE(a && far && Tile(3, c.blockerRow));
    game::GameManagerScript* manager = play->Manager();
    // Repeated checks with nothing changing in between bring the board to rest. Without them the
    // check after the change would be an early one, which walks the beams anyway, and the test
    // would prove little.
    for (int i = 0; i < 3; ++i) {
      manager->CheckConnections(true);
      play->Step();
    }
    EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), c.connectedBefore ? far : nullptr);
    c.change();
    // One check must be enough; no step is taken before the records are read.
    manager->CheckConnections(true);
    EXPECT_EQ(Record(a, "RIGHT")->connectedTile.get(), c.connectedAfter ? far : nullptr);
    // A has a single laser, so whether it is satisfied depends on this one link alone.
    EXPECT_EQ(a->IsOk(), c.connectedAfter);
  }
}

TEST_F(LaserTest, OffButConnectedChangesOnlyTheEmitter) {
  LoadFixture("sym_lasers.json");
  play->StepSeconds(0.5f);
  LaserBeamContainer* c = Container(Symbol(0, 0), "RIGHT");
  auto* pad = c->laserBeamPodkladka.get();
  auto* glow = c->laserBeamPodkladkaGlow.get();
  auto* emitter = c->laserBeamEmitter.get();
  ASSERT_TRUE(pad && glow && emitter);
  // Copies of the values, not references, so they can be compared after the call has had its
  // effect.
  const Vector3 padScale = pad->transform().localScale();
  const engine::Color glowColor = glow->spriteRenderer->color;

  // The laser is connected when this state is set, so its pad and glow are showing and a change to
  // either would be visible.
  c->AnimatePodkladka(EHighlightState::OFF_BUT_CONNECT);
  play->StepSeconds(0.5f);
  EXPECT_EQ(pad->transform().localScale(), padScale);
  EXPECT_EQ(glow->spriteRenderer->color, glowColor);
  // The state shows in the emitter's material at index 1, and the expected one is asked for by
  // state, so the test does not depend on which material that is.
  EXPECT_EQ(emitter->meshRenderer->drawnMaterial(1),
            game::LaserBeamEmitter::GetMaterialFromState(EHighlightState::OFF_BUT_CONNECT));
}

}  // namespace
}  // namespace tilefold_test
