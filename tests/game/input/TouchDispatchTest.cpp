#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/MeshBuilder.h"
#include "content/SceneChain.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "game/core/AudioConfig.h"
#include "game/core/IFeature.h"
#include "game/input/TileTouchCollider.h"
#include "game/input/TouchManager.h"
#include "game/tiles/TileOutlineScript.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using engine::Vector3;
using game::AudioConfig;
using game::TouchManager;

using TouchDispatchTest = InputScenarioTest;

// The stationary tile is nearer along the ray; only stopping at the movable tile's own collider
// keeps it from spoiling the pick.
TEST_F(TouchDispatchTest, AMovableTileBehindAStationaryOneIsPicked) {
  Load("pick");
  game::TileScript* behind = Tile("Behind");
  PressOn(Tile("Stationary")->transform().position());
  EXPECT_EQ(TouchManager::Get()->touchedTileCollider.get(), behind->tileTouchCollider.get());
  EXPECT_TRUE(Group("Behind")->isDrag);
  EXPECT_FALSE(Group("Stationary")->isDrag);
  Release();
}

// The mover stands on the cell behind the rock as the camera looks: a ray through the rock's
// middle goes on into the mover's shape, made later and met further from its centre. A press
// there, or a finger's width around it, belongs to the rock and moves nothing.
TEST_F(TouchDispatchTest, APressOnAFixedTileNeverPicksTheMovableTileBehindIt) {
  Load("pick_behind");
  game::TileScript* rock = Tile("Rock");
  game::TileScript* mover = Tile("Mover");
  const Vector3 moverAt = mover->transform().position();
  const Vector3 around[] = {{0, 0, 0}, {0.2f, 0, 0}, {-0.2f, 0, 0}, {0, 0, 0.2f}, {0, 0, -0.2f}};
  for (const Vector3 offset : around) {
    SCOPED_TRACE("a press at the rock's centre + (" + std::to_string(offset.x) + ", " +
                 std::to_string(offset.z) + ")");
    const Vector3 at = rock->transform().position() + offset;
    PressOn(at);
    EXPECT_FALSE(play->Manager()->isTileDrag);
    EXPECT_FALSE(Group("Mover")->isDrag);
    Release();
    // The way the mover could go, were it picked.
    play->DragWorld(at, at + Vector3(1.4f, 0, 0), 10);
    play->StepSeconds(1);
    ExpectAt(mover->transform().position(), moverAt, "the mover");
  }
  // The mover itself still takes a press.
  PressOn(moverAt);
  EXPECT_TRUE(Group("Mover")->isDrag);
  Release();
}

// Two boards one behind the other on the camera's line: the tile in front covers the hidden
// one, which was made first. Every drag of the tile in front moves it, never the hidden tile.
TEST_F(TouchDispatchTest, OnBoardsOneBehindTheOtherADragMovesTheTileInFront) {
  Load("stacked_boards");
  game::TileScript* front = Tile("Front");
  game::TileScript* hidden = Tile("Hidden");
  const Vector3 hiddenAt = hidden->transform().position();
  struct Case {
    Vector3 drag;
    Vector3 frontAfter;
  };
  const Case cases[] = {{{1.4f, 0, 0}, {1, 0, 0}},
                        {{0, 0, -1.4f}, {1, 0, -1}},
                        {{-1.4f, 0, 0}, {0, 0, -1}},
                        {{0, 0, 1.4f}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("a drag by (" + std::to_string(c.drag.x) + ", " + std::to_string(c.drag.z) + ")");
    play->DragTile(front, c.drag, 20);
    play->StepSeconds(1);
    ExpectAt(front->transform().position(), c.frontAfter, "the tile in front");
    ExpectAt(hidden->transform().position(), hiddenAt, "the hidden tile");
  }
}

TEST_F(TouchDispatchTest, AnUnmovableTileIsPickedOnlyWhenItCarriesTheCharacter) {
  struct Case {
    const char* group;
    bool picked;
  };
  for (const Case c : {Case{"Unmovable", false}, Case{"Character", true}}) {
    SCOPED_TRACE(c.group);
    Load("pick");
    PressOn(Tile(c.group)->transform().position());
    EXPECT_EQ(play->Manager()->isTileDrag, c.picked);
    EXPECT_EQ(PlayedWith(AudioConfig::CLICK, 0.2f, 0.5f), c.picked);
    // An unmovable character is touched but plans no moves.
    EXPECT_TRUE(play->Manager()->PossibleMovePlaceTiles.empty());
    Release();
    EXPECT_FALSE(play->Manager()->isTileDrag);
  }
}

TEST_F(TouchDispatchTest, SlidingFromEmptySpaceOntoATileStartsATouchOnIt) {
  Load("lane");
  game::TileScript* tile = Tile("T");
  PressOn(tile->transform().position() - Vector3(1.5f, 0, 0));
  EXPECT_FALSE(play->Manager()->isTileDrag);
  EXPECT_FALSE(TouchManager::Get()->touchedTileCollider);
  PointerTo(tile->transform().position());
  EXPECT_TRUE(play->Manager()->isTileDrag);
  EXPECT_EQ(TouchManager::Get()->touchedTileCollider.get(), tile->tileTouchCollider.get());
  Release();
}

TEST_F(TouchDispatchTest, TheTouchLockIgnoresEveryPress) {
  Load("lane");
  TouchManager::Get()->SetTouchLock(true);
  play->DragTile(Tile("T"), {2, 0, 0}, 5);
  play->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Tile("T")->transform().position().x, 0);
  EXPECT_FALSE(TouchManager::Get()->isTouch);
  EXPECT_EQ(Played(AudioConfig::CLICK), 0);
}

// What the player sees and presses, measured on the drawn tiles: each tile's body is the box of
// its outline mesh (models are y-up: the face is the top of the box).
struct DrawnBody {
  game::TileScript* tile;
  const engine::Transform* frame;  // the outline's object
  Vector3 min, max;
};

std::vector<DrawnBody> DrawnBodies(const std::vector<game::TileScript*>& tiles) {
  std::vector<DrawnBody> out;
  for (game::TileScript* t : tiles) {
    auto* outline = t->GetComponentInChildren<game::TileOutlineScript>();
    const engine::MeshRenderer* r = outline ? outline->meshRenderer.get() : nullptr;
    if (r && r->mesh)
      out.push_back({t, &outline->transform(), r->mesh->boundsMin, r->mesh->boundsMax});
  }
  return out;
}

// The tile whose drawn body the ray enters first.
game::TileScript* SeenTile(const std::vector<DrawnBody>& bodies, const engine::Ray& ray) {
  game::TileScript* seen = nullptr;
  float nearest = INFINITY;
  for (const DrawnBody& b : bodies) {
    const Vector3 o = b.frame->InverseTransformPoint(ray.origin);
    const Vector3 d = b.frame->InverseTransformDirection(ray.direction);
    float enter = -INFINITY, exit = INFINITY;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-9f) {
        if (o[i] < b.min[i] || o[i] > b.max[i]) enter = INFINITY;
        continue;
      }
      const float t1 = (b.min[i] - o[i]) / d[i], t2 = (b.max[i] - o[i]) / d[i];
      enter = std::max(enter, std::min(t1, t2));
      exit = std::min(exit, std::max(t1, t2));
    }
    if (enter > exit) continue;
    const float distance =
        Vector3::Dot(b.frame->TransformPoint(o + d * enter) - ray.origin, ray.direction);
    if (distance < nearest) {
      nearest = distance;
      seen = b.tile;
    }
  }
  return seen;
}

bool IsMovable(const game::TileScript* t) {
  using game::ETileMovingType;
  return t->tileMovingType != ETileMovingType::UNMOVABLE &&
         t->tileMovingType != ETileMovingType::STATIONARY &&
         t->tileMovingType != ETileMovingType::STATIONARY_NO_BG;
}

std::string NameOf(const game::TileScript* t) {
  if (!t) return "nothing";
  return (t->TileGroupParent ? t->TileGroupParent->gameObject().name() + "/" : "") +
         t->gameObject().name();
}

class TouchPickTest : public InputScenarioTest {
 protected:
  // Presses at the centre of every tile's face and a finger's width (0.2) around it, where
  // the player sees that tile: no other movable tile's touch collider lies on the ray, and the
  // dispatcher picks the tile (none, or no movable one, for a fixed tile). Returns how many
  // presses were checked.
  int ExpectPressesPickTheTileSeen(const std::string& when) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return 0;
    const std::vector<game::TileScript*> tiles = play->Tiles();
    const std::vector<DrawnBody> bodies = DrawnBodies(tiles);
    constexpr float r = 0.2f, q = r * 0.70710678f;
    const engine::Vector2 around[] = {{0, 0}, {r, 0},  {-r, 0}, {0, r},  {0, -r},
                                      {q, q}, {q, -q}, {-q, q}, {-q, -q}};
    int checked = 0;
    for (const DrawnBody& b : bodies) {
      for (const engine::Vector2 a : around) {
        const Vector3 onFace = b.frame->TransformPoint({a.x, b.max.y, a.y});
        const Vector3 screen = cam->WorldToScreenPoint(onFace);
        const engine::Ray ray = cam->ScreenPointToRay(screen);
        if (SeenTile(bodies, ray) != b.tile) continue;  // another tile hides this point
        ++checked;
        SCOPED_TRACE(when + ": a press on " + NameOf(b.tile) + " at (" + std::to_string(a.x) +
                     ", " + std::to_string(a.y) + ") from its face's centre");
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
          if (!hit.gameObject().CompareTag("TouchCollider")) continue;
          const game::TileScript* other =
              hit.transform().parent()->gameObject().GetComponent<game::TileScript>();
          if (other && other != b.tile && IsMovable(other))
            ADD_FAILURE() << "the touch collider of " << NameOf(other) << " lies on the ray";
        }
        engine::Input::SetPointerPosition(screen.xy());
        const game::TileTouchCollider* picked = TouchManager::Get()->RaycastForTile();
        const game::TileScript* pickedTile = picked ? picked->TileParent.get() : nullptr;
        if (IsMovable(b.tile))
          EXPECT_EQ(pickedTile, b.tile) << "picked " << NameOf(pickedTile);
        else
          EXPECT_TRUE(!pickedTile || !IsMovable(pickedTile)) << "picked " << NameOf(pickedTile);
      }
    }
    return checked;
  }

  // Drags the groups in turn, starting at the `round`th, one cell along the first axis of
  // their face that moves them. False when nothing moved.
  bool MoveAGroup(int round) {
    std::vector<game::TileGroupScript*> groups = play->Groups();
    std::sort(groups.begin(), groups.end(),
              [](auto* a, auto* b) { return a->gameObject().name() < b->gameObject().name(); });
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    for (size_t i = 0; i < groups.size(); ++i) {
      game::TileGroupScript* g = groups[(static_cast<size_t>(round) + i) % groups.size()];
      game::TileScript* tile = g->Tiles.empty() ? nullptr : g->Tiles[0].get();
      if (!tile || !IsMovable(tile)) continue;
      for (const Vector3 axis : axes) {
        if (std::fabs(Vector3::Dot(axis, tile->transform().forward())) > 0.1f) continue;
        const Vector3 before = tile->transform().position();
        play->DragTile(tile, axis * 1.4f, 20);
        play->StepSeconds(0.8f);
        if (play->IsFinished()) return false;
        if (Vector3::Distance(tile->transform().position(), before) > 0.5f) return true;
      }
    }
    return false;
  }
};

// A movable tile's touch collider wins a press at once, so it must not lie where the camera
// sees another tile: pressing near the middle of a tile picks that tile, on every level and
// after moves have brought other tiles next to it.
TEST_F(TouchPickTest, OnEveryShippedLevelAPressNearATilesCentrePicksThatTile) {
  std::vector<std::string> levels;
  ASSERT_TRUE(content::ReadLevelIndex(levels).ok());
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    play = std::make_unique<session::PlayHarness>();
    ASSERT_TRUE(play->LoadLevel(level).ok());
    ASSERT_TRUE(play->session().WaitUntilPlayable());
    EXPECT_GT(ExpectPressesPickTheTileSeen("at the start"), 0);
    for (int round = 0; round < 3 && MoveAGroup(round); ++round)
      ExpectPressesPickTheTileSeen("after move " + std::to_string(round + 1));
    ExpectBoardConsistent();
  }
}

// Level 2x as a player met it: with the circle beside its partner, a press a little off the
// square's centre, towards the partner, and a drag right-up move the square, not the partner.
TEST_F(TouchPickTest, APressBesideANeighbourMovesThePressedTile) {
  ASSERT_TRUE(play->LoadLevel("2x").ok());
  play->StepSeconds(3);
  play->DragTile(Tile("Circle"), {0, 0, -2.4f}, 40);
  play->StepSeconds(1);
  ASSERT_TRUE(Tile("Circle")->featureInterface->IsOk()) << "the circle is not beside its partner";
  game::TileScript* square = Tile("SquarePartner");
  game::TileScript* partner = Tile("CirclePartner");
  const Vector3 squareAt = square->transform().position();
  const Vector3 partnerAt = partner->transform().position();
  const Vector3 pressAt = square->transform().TransformPoint({-0.2f, 0, -content::kTileFace});
  play->DragWorld(pressAt, pressAt + Vector3(0, 0, 1.4f), 20);
  play->StepSeconds(1);
  ExpectAt(square->transform().position(), squareAt + Vector3(0, 0, 1), "the square");
  ExpectAt(partner->transform().position(), partnerAt, "its neighbour");
}

}  // namespace
}  // namespace tilefold_test
