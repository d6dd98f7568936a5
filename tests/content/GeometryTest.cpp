// The geometry contract, measured with real raycasts in a loaded level: boards on three faces
// of one block of cubes x 0..2, z 0..-3 (tests/data/levels/geometry.json).
//
//   Top (y = 0.5), row 1:  A(0,1) B(1,1) C(2,1)     D(1,0) above B
//   Right (x = 2.5):       S, two tiles, one above the other; the upper one across the edge
//                          from C
//   The corner by the top's last row: E on the top, G on the right, F on the front (with a
//   second front tile, diagonal to it)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Geometry.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "game/core/FeatureContainer.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/WallScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace {

namespace geo = content::geometry;
using engine::Vector3;

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play = std::make_unique<session::PlayHarness>();
    auto r = play->LoadLevelFile(tests::DataPath("/levels/geometry.json"));
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
    a = play->TileAt({0, 0.5f, -1});
    b = play->TileAt({1, 0.5f, -1});
    c = play->TileAt({2, 0.5f, -1});
    d = play->TileAt({1, 0.5f, 0});
    ASSERT_TRUE(a && b && c && d);
  }

  // Distances of the hits with `tag` along a ray, nearest first; with `face`, only the hits of
  // colliders whose tile or place faces as it does (a ray along a face runs level with the
  // outer edge of the next face's cells beyond the block's edge, where they may or may not be
  // reported; the queries that read them keep to their own face).
  static std::vector<float> Hits(Vector3 origin, Vector3 dir, const std::string& tag,
                                 const game::TileScript* face = nullptr) {
    std::vector<float> out;
    for (const auto& h :
         game::UtilHelper::GetSortedListFromArray(engine::Physics::RaycastAll(origin, dir))) {
      if (h.collider->tag() != tag) continue;
      if (face && !game::UtilHelper::IsTheSamePlane(h.transform().parent(), &face->transform()))
        continue;
      out.push_back(h.distance);
    }
    return out;
  }

  static std::vector<engine::RaycastHit> CameraHits(Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    return engine::Physics::RaycastAll(cam->ScreenPointToRay(cam->WorldToScreenPoint(world)));
  }

  // A slot collider as the feature builders make it: tile -> holder -> feature -> collider.
  static engine::GameObject* AddSlot(game::TileScript* tile, const char* tag, Vector3 size,
                                     Vector3 localPos = {}) {
    auto* holder = tile->GetComponentInChildren<game::FeatureContainer>();
    auto* feature = engine::GameObject::Create("Slot", &holder->transform());
    auto* col = engine::GameObject::Create("Collider", &feature->transform());
    col->transform().SetLocalPosition(localPos);
    col->SetTag(tag);
    col->AddComponent<engine::BoxCollider>()->size = size;
    return col;
  }

  // Distances agree to float rounding.
  static void ExpectDistances(const std::vector<float>& actual, std::vector<float> expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
  }

  std::unique_ptr<session::PlayHarness> play;
  game::TileScript *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(GeometryTest, TilesAndPlacesOnTheUnitGrid) {
  EXPECT_FLOAT_EQ(Vector3::Distance(a->transform().position(), b->transform().position()), 1.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(b->transform().position(), d->transform().position()), 1.0f);

  // Along the row: the next cell's touch collider at 0.54 (it spans the drawn tile), the one
  // after at 1.54; the places ahead at 0.5 and 1.5, the own place (holding the ray's origin)
  // not at all.
  const Vector3 from = a->transform().position();
  const Vector3 right = a->transform().right();
  const float touchGap = geo::kCell / 2 - geo::kTouchColliderSize.x / 2;
  ExpectDistances(Hits(from, right, "TouchCollider", a), {0.5f + touchGap, 1.5f + touchGap});
  auto places = Hits(from, right, "MovePlaceCollider", a);
  ASSERT_GE(places.size(), 2u);
  places.resize(2);
  ExpectDistances(places, {0.5f, 1.5f});
  // The row's up neighbour: D above B.
  ExpectDistances(Hits(b->transform().position(), b->transform().up(), "TouchCollider"),
                  {0.5f + touchGap});
  // Hands grip from 0.1 in front of the centre: the neighbour within 1.3, the next one not.
  const auto grip = Hits(from + a->transform().forward() * game::TileScript::handGripDepth, right,
                         "TouchCollider", a);
  ASSERT_EQ(grip.size(), 2u);
  EXPECT_LE(grip[0], game::TileScript::handGripReach);
  EXPECT_GT(grip[1], game::TileScript::handGripReach);
}

TEST_F(GeometryTest, TheCameraRayThroughATileMeetsOnlyItsOwnCell) {
  for (game::TileScript* t : play->Tiles()) {
    SCOPED_TRACE(t->gameObject().name());
    int touch = 0, placeHits = 0;
    float touchAt = 0, placeAt = 0;
    for (const auto& h : CameraHits(t->transform().position())) {
      if (h.collider->tag() == "TouchCollider") {
        ++touch;
        touchAt = h.distance;
        EXPECT_EQ(h.transform().parent(), &t->transform());
      }
      if (h.collider->tag() == "MovePlaceCollider") {
        ++placeHits;
        placeAt = h.distance;
        EXPECT_LT(Vector3::Distance(h.transform().position(), t->transform().position()), 0.75f);
      }
    }
    EXPECT_EQ(touch, 1);
    EXPECT_EQ(placeHits, 1);
    // The move search takes a place nearer than a tile on it for a place in front of the tile.
    EXPECT_NEAR(touchAt, placeAt, 1e-4f) << "a tile and its place lie at different depths";
    game::MovePlaceTile* under = t->GetMoveTileUnder();
    ASSERT_NE(under, nullptr);
    EXPECT_LT(Vector3::Distance(under->transform().position(), t->transform().position()), 0.75f);
  }
}

TEST_F(GeometryTest, BoardsFaceTheWayTheirTilesReport) {
  // The three faces the default camera sees: top, right (+x) and front (-z).
  for (game::TileScript* t : play->Tiles()) {
    const std::string board = t->transform().parent()->parent()->parent()->gameObject().name();
    const game::EDirection expected = board == "Top"     ? game::EDirection::Y_FRONT
                                      : board == "Right" ? game::EDirection::X_FRONT
                                                         : game::EDirection::Z_FRONT;
    EXPECT_EQ(t->DetectFacingDirection(), expected) << t->gameObject().name() << " on " << board;
  }
}

TEST_F(GeometryTest, FeatureSlotsMeetTheirNeighboursWithinTheQueriesReach) {
  const Vector3 right = a->transform().right();
  AddSlot(a, "FeatureSymbol", geo::kSymbolColliderSize);
  AddSlot(b, "FeatureSymbol", geo::kSymbolColliderSize);
  AddSlot(c, "FeatureSymbol", geo::kSymbolColliderSize);
  const Vector3 pa = a->transform().position();
  const Vector3 pb = b->transform().position();

  struct Row {
    const char* what;
    float measured;
    float limit;  // the query's reach: measured must be at most this
  };
  std::vector<Row> rows;
  // A symbol meets its neighbour's collider within 0.6, never the cell after.
  const auto sym = Hits(pa, right, "FeatureSymbol");
  ASSERT_EQ(sym.size(), 2u);
  rows.push_back({"symbol neighbour", sym[0], 0.6f});
  EXPECT_GT(sym[1], 0.6f);

  // A connector end starts 0.2 back from its node on the edge; the neighbour's symbol is met
  // within 0.2; a node on the facing edge lies within 0.2; the neighbour's touch collider
  // object within 0.6.
  const Vector3 node = pa + right * geo::kConnectorNodeEdgeOffset;
  const auto end = Hits(node - right * 0.2f, right, "FeatureSymbol");
  ASSERT_FALSE(end.empty());
  rows.push_back({"connector end to symbol", end[0], 0.2f});
  const Vector3 facingNode = pb - right * geo::kConnectorNodeEdgeOffset;
  rows.push_back({"node to node", Vector3::Distance(node, facingNode), 0.19f});
  rows.push_back({"node to touch collider", Vector3::Distance(node, pb), 0.59f});

  // A wall on the shared edge is met at 0.4 from both sides, before the neighbour's symbol;
  // from a connector end it is within 0.5.
  AddSlot(a, "WallOnTileCollider", {geo::kWallColliderSize.y, geo::kWallColliderSize.x, geo::kSlab},
          {geo::kWallEdgeOffset, 0, 0});
  const auto wallFromA = Hits(pa, right, "WallOnTileCollider");
  const auto wallFromB = Hits(pb, -right, "WallOnTileCollider");
  ASSERT_EQ(wallFromA.size(), 1u);
  ASSERT_EQ(wallFromB.size(), 1u);
  EXPECT_NEAR(wallFromA[0], 0.4f, 1e-5f);
  EXPECT_NEAR(wallFromB[0], 0.4f, 1e-5f);
  EXPECT_LT(wallFromA[0], sym[0]);
  rows.push_back(
      {"connector end to wall", Hits(node - right * 0.2f, right, "WallOnTileCollider")[0], 0.5f});

  for (const Row& r : rows) EXPECT_LE(r.measured, r.limit) << r.what;

  // Joiners reach 1.3: the neighbour yes, the cell after no.
  AddSlot(a, "FeatureSymbolJoiner", geo::kJoinerColliderSize);
  AddSlot(b, "FeatureSymbolJoiner", geo::kJoinerColliderSize);
  AddSlot(c, "FeatureSymbolJoiner", geo::kJoinerColliderSize);
  const auto joiner = Hits(pa, right, "FeatureSymbolJoiner");
  ASSERT_EQ(joiner.size(), 2u);
  EXPECT_LE(joiner[0], 1.3f);
  EXPECT_GT(joiner[1], 1.3f);
}

// Cells of two faces that meet at an edge are neighbours across it, on every edge of the block
// and from either side: the symbol across is met within reach, after the walls on either side
// of the edge; connector nodes on the edge meet.
TEST_F(GeometryTest, CellsOfTwoFacesAreNeighboursAcrossTheirEdge) {
  game::TileScript* s0 = play->TileAt({2.5f, 0, -1});
  game::TileScript* e = play->TileAt({2, 0.5f, -3});
  game::TileScript* g = play->TileAt({2.5f, 0, -3});
  game::TileScript* f = play->TileAt({2, 0, -3.5f});
  ASSERT_TRUE(s0 && e && g && f);
  const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  struct Pair {
    const char* edge;
    game::TileScript* from;
    game::TileScript* to;
    Vector3 along;  // from `from`, across the edge
  };
  const Pair pairs[] = {
      {"top to right", c, s0, x}, {"right to top", s0, c, y},   {"top to front", e, f, -z},
      {"front to top", f, e, y},  {"right to front", g, f, -z}, {"front to right", f, g, x},
  };
  for (game::TileScript* t : {c, s0, e, g, f})
    AddSlot(t, "FeatureSymbol", geo::kSymbolColliderSize);

  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.edge);
    const Vector3 from = p.from->transform().position();
    const Vector3 to = p.to->transform().position();
    EXPECT_NEAR(Vector3::Distance(from, to), std::sqrt(0.5f), 1e-4f);
    // The partner answers along the reverse of the searcher's forward: that way lies the
    // searcher.
    const Vector3 back = -p.from->transform().forward();
    EXPECT_NEAR(Vector3::Dot((from - to).normalized(), back), std::sqrt(0.5f), 1e-4f);

    const auto sym = Hits(from, p.along, "FeatureSymbol");
    ASSERT_FALSE(sym.empty());
    EXPECT_NEAR(sym[0], 0.45f, 1e-4f) << "the symbol across the edge";
    EXPECT_NEAR(Hits(to, back, "FeatureSymbol")[0], 0.45f, 1e-4f) << "and back";
    // Nodes on the two tiles' edges by the block's edge meet.
    EXPECT_LT(Vector3::Distance(from + p.along * geo::kConnectorNodeEdgeOffset,
                                to + back * geo::kConnectorNodeEdgeOffset),
              0.01f);
  }

  // Walls on both sides of every edge: both are met before the symbol across.
  auto addWall = [](game::TileScript* t, Vector3 world) {
    const Vector3 side = t->transform().InverseTransformDirection(world);
    const bool acrossX = std::fabs(side.x) > 0.5f;
    AddSlot(t, "WallOnTileCollider",
            acrossX ? Vector3{geo::kWallColliderSize.y, geo::kWallColliderSize.x, geo::kSlab}
                    : geo::kWallColliderSize,
            side * geo::kWallEdgeOffset);
  };
  for (const Pair& p : pairs) addWall(p.from, p.along);
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.edge);
    const Vector3 from = p.from->transform().position();
    const auto walls = Hits(from, p.along, "WallOnTileCollider");
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_NEAR(walls[0], 0.25f, 1e-4f) << "the partner's wall";
    EXPECT_NEAR(walls[1], 0.4f, 1e-4f) << "its own";
    EXPECT_LT(walls[1], Hits(from, p.along, "FeatureSymbol")[0]);
  }
}

// Where two faces meet, the plates of their cells by the edge end on the edge of the inner
// block of cube centres (x 0..2, z 0..-3, y 0..-1 here): half plates, meeting there.
TEST_F(GeometryTest, PlatesByAnEdgeEndWhereTheOtherFacesPlatesEnd) {
  struct Case {
    const char* board;
    int col, row;
    int axis;  // world axis measured
    float from, to;
  };
  const Case cases[] = {
      {"Top", 1, 1, 0, 0.5f, 1.5f},      // inside the face: a whole plate
      {"Top", 2, 1, 0, 1.5f, 2.0f},      // by the right face
      {"Top", 2, 3, 0, 1.5f, 2.0f},      // the corner: by the right face
      {"Top", 2, 3, 2, -3.0f, -2.5f},    // and by the front
      {"Right", 2, 0, 1, -0.5f, 0.0f},   // by the top
      {"Right", 2, 1, 1, -1.5f, -0.5f},  // below it: whole
      {"Right", 0, 0, 2, -3.0f, -2.5f},  // by the front
      {"Front", 2, 0, 0, 1.5f, 2.0f},    // by the right
      {"Front", 2, 0, 1, -0.5f, 0.0f},   // and by the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.col) + ", " + std::to_string(c.row) +
                 " along axis " + std::to_string(c.axis));
    engine::Transform* places = engine::GameObject::Find(c.board)->transform().Find("MovePlaces");
    engine::Transform* place =
        places->Find("Place_" + std::to_string(c.col) + "_" + std::to_string(c.row));
    ASSERT_TRUE(place);
    const engine::Transform* mesh = place->Find("Mesh");
    ASSERT_TRUE(mesh);
    // The plate model spans -0.5..0.5 in x and z, its top at y = 0.
    float lo = 1e9f, hi = -1e9f;
    for (float mx : {-0.5f, 0.5f})
      for (float mz : {-0.5f, 0.5f}) {
        const float v = mesh->TransformPoint({mx, 0, mz})[c.axis];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    EXPECT_NEAR(lo, c.from, 1e-4f);
    EXPECT_NEAR(hi, c.to, 1e-4f);
  }
}

// Symbols, walls and lasers as the level files build them (tests/data/levels/
// fix_geometry_symbols.json, a top board at y = 1):
//
//   row 0:  A(0,0) with a wall on its right edge, B(1,0)
//   row 1:  laser L(0,1) shooting right, laser M(3,1) shooting left, three cells on
TEST(SymbolGeometry, WallsAndLaserSidesStandWhereTheQueriesLookForThem) {
  session::PlayHarness play;
  auto r = play.LoadLevelFile(tests::DataPath("/levels/fix_geometry_symbols.json"));
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_TRUE(play.WaitUntilPlayable());  // the first full check has run
  game::TileScript* a = play.TileAt({0, 1, 0});
  game::TileScript* b = play.TileAt({1, 1, 0});
  game::TileScript* l = play.TileAt({0, 1, -1});
  game::TileScript* m = play.TileAt({3, 1, -1});
  ASSERT_TRUE(a && b && l && m);
  auto* wall = a->GetComponentInChildren<game::WallScript>();
  auto* container = l->GetComponentInChildren<game::LaserBeamContainer>();
  ASSERT_TRUE(wall && container);
  const Vector3 right = a->transform().right();
  const Vector3 pa = a->transform().position();

  auto first = [](Vector3 origin, Vector3 dir, const std::string& tag) {
    for (const auto& h :
         game::UtilHelper::GetSortedListFromArray(engine::Physics::RaycastAll(origin, dir)))
      if (h.collider->tag() == tag) return h.distance;
    return -1.0f;  // nothing
  };
  struct Row {
    const char* what;
    float measured;
    float contract;
  };
  const Row rows[] = {
      {"wall origin, from its tile's centre",
       Vector3::Dot(wall->transform().position() - pa, right), geo::kWallOriginOffset},
      {"symbol to the wall on its own edge", first(pa, right, "WallOnTileCollider"), 0.4f},
      {"symbol to the neighbour's symbol, behind the wall", first(pa, right, "FeatureSymbol"),
       0.45f},
      {"symbol to the wall on the shared edge",
       first(b->transform().position(), -right, "WallOnTileCollider"), 0.4f},
      {"wall origin to the neighbour's symbol (reported)",
       first(wall->transform().position(), wall->transform().right(), "FeatureSymbol"), 0.05f},
      {"laser side, from its symbol along the side",
       Vector3::Dot(container->transform().position() - l->transform().position(), right),
       geo::kLaserContainerOffset},
      {"laser side, over the face",
       -Vector3::Dot(container->transform().position() - l->transform().position(),
                     l->transform().forward()),
       -geo::kLaserBeamHeight},
      {"laser partner 3 cells away", first(l->transform().position(), right, "FeatureSymbol"),
       3 - 0.55f},
  };
  for (const Row& row : rows) EXPECT_NEAR(row.measured, row.contract, 1e-4f) << row.what;
  EXPECT_LT(geo::kWallOriginOffset, geo::kWallEdgeOffset) << "a wall's rays start in its tile";

  // The laser side's offset rounds to its direction, so the symbol keeps a record there.
  const Vector3 offset = container->transform().position() - l->transform().position();
  EXPECT_EQ(game::MathHelper::ToGridPosition(offset), game::MathHelper::ToGridPosition(right));
  // The game's own queries through these numbers: the wall finds the symbol beyond it, and
  // the lasers see each other.
  EXPECT_EQ(wall->RaycastForFirstTile(false), b);
  EXPECT_TRUE(l->featureInterface->IsOk());
  EXPECT_TRUE(m->featureInterface->IsOk());
}

}  // namespace
