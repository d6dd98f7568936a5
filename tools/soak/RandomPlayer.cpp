#include "tools/soak/RandomPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Math.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace soak {

namespace {

using engine::Vector2;
using engine::Vector3;

// Points are kept to four decimals: short lines that read back exactly.
Vector2 Tidy(Vector2 v) {
  auto q = [](float f) { return std::round(std::clamp(f, 0.0f, 1.0f) * 10000.0f) / 10000.0f; };
  return {q(v.x), q(v.y)};
}

PointerStep Step(PointerStep::Kind kind, Vector2 at = {}, int frames = 1) {
  PointerStep s;
  s.kind = kind;
  s.at = Tidy(at);
  s.frames = frames;
  return s;
}

}  // namespace

int RandomPlayer::Below(int n) {
  if (n <= 1) return 0;
  return static_cast<int>(rng_() % static_cast<uint64_t>(n));
}

float RandomPlayer::Between(float low, float high) {
  const double unit = static_cast<double>(rng_() >> 11) * 0x1.0p-53;  // [0, 1)
  return low + static_cast<float>(unit) * (high - low);
}

SoakAction RandomPlayer::Next(const session::PlayHarness& play) {
  const int kind = Below(100);
  if (kind < 25) return SolutionDrag(play);
  if (kind < 35) return SolutionClick(play);
  return Gesture(play);
}

SoakAction RandomPlayer::SolutionDrag(const session::PlayHarness& play) {
  const std::vector<game::TileGroupScript*> groups = play.Groups();
  if (groups.empty()) return Gesture(play);
  game::TileGroupScript* g = Pick(groups);
  if (g->Tiles.empty() || !g->Tiles[0]) return Gesture(play);
  SoakAction a;
  a.isSolution = true;
  a.solution.group = g->gameObject().name();
  // The tile pressed: one named by its index, or the group's first.
  game::TileScript* tile = g->Tiles[0].get();
  if (Chance(0.5f)) {
    a.solution.tileIndex = Below(static_cast<int>(g->Tiles.size()));
    if (game::TileScript* t = g->Tiles[static_cast<size_t>(a.solution.tileIndex)].get()) tile = t;
  }
  a.solution.cells = 1 + Below(4);
  std::vector<std::string> dirs = session::WorldAxesAlong(tile->transform().forward());
  if (dirs.empty() || Chance(0.2f)) dirs = session::ScreenDirections();
  a.solution.dir = Pick(dirs);
  return a;
}

SoakAction RandomPlayer::SolutionClick(const session::PlayHarness& play) {
  const std::vector<game::TileGroupScript*> groups = play.Groups();
  if (groups.empty()) return Gesture(play);
  game::TileGroupScript* g = Pick(groups);
  SoakAction a;
  a.isSolution = true;
  a.solution.kind = session::Move::Kind::CLICK;
  a.solution.group = g->gameObject().name();
  if (!g->Tiles.empty() && Chance(0.5f))
    a.solution.tileIndex = Below(static_cast<int>(g->Tiles.size()));
  return a;
}

SoakAction RandomPlayer::Gesture(const session::PlayHarness& play) {
  SoakAction a;
  std::vector<PointerStep>& steps = a.steps;
  const std::vector<game::TileScript*> tiles = play.Tiles();

  // The press point, and one cell along the face's two axes on the screen.
  Vector2 press{Between(0, 1), Between(0, 1)};
  Vector2 cellX{0.1f, 0}, cellY{0, 0.06f};
  if (!tiles.empty()) {
    const game::TileScript* t = Pick(tiles);
    const Vector3 p = t->transform().position();
    const Vector2 centre = play.WorldToViewport(p);
    cellX = play.WorldToViewport(p + t->transform().right()) - centre;
    cellY = play.WorldToViewport(p + t->transform().up()) - centre;
    const int where = Below(100);
    if (where < 55)
      press = centre;
    else if (where < 75)  // somewhere on the tile
      press = centre + cellX * Between(-0.48f, 0.48f) + cellY * Between(-0.48f, 0.48f);
    else if (where < 90)  // on the edge to a neighbour, or between tiles
      press = centre + (Chance(0.5f) ? cellX : cellY) * (Chance(0.5f) ? 0.5f : -0.5f);
  }
  // A direction along the face, or now and then any way at all.
  auto direction = [&]() {
    if (Chance(0.8f)) return (Chance(0.5f) ? cellX : cellY) * (Chance(0.5f) ? 1.0f : -1.0f);
    const float angle = Between(0, 6.2831853f);
    const float length = std::max(cellX.magnitude(), cellY.magnitude());
    return Vector2(std::cos(angle), std::sin(angle)) * length;
  };
  steps.push_back(Step(PointerStep::Kind::PRESS, press));
  const int shape = Below(100);
  if (shape < 20) {       // a tap or a long press
    if (Chance(0.25f)) {  // a tap quicker than a frame: its press and release come together
      steps.back().kind = PointerStep::Kind::TAP;
      a.settle = Chance(0.75f);
      return a;
    }
    if (Chance(0.5f)) steps.push_back(Step(PointerStep::Kind::WAIT, {}, 1 + Below(40)));
  } else if (shape < 35) {  // a flick: the whole way in one frame
    if (Chance(0.5f)) steps.push_back(Step(PointerStep::Kind::MOVE, press));
    steps.push_back(Step(PointerStep::Kind::MOVE, press + direction() * Between(0.3f, 4.0f)));
    if (Chance(0.5f)) steps.push_back(Step(PointerStep::Kind::WAIT));
  } else if (shape < 85) {  // a drag of one to three strokes, each of its own length and speed
    if (Chance(0.7f)) steps.push_back(Step(PointerStep::Kind::MOVE, press));
    Vector2 at = steps.back().at, dir = direction();
    for (int stroke = 1 + Below(3); stroke > 0; --stroke) {
      const float cells = Between(0, 4);
      const int frames =
          std::max(1, static_cast<int>(std::lround(cells * static_cast<float>(1 + Below(20)))));
      steps.push_back(Step(PointerStep::Kind::GLIDE, at + dir * cells, frames));
      at = steps.back().at;
      if (Chance(0.4f)) steps.push_back(Step(PointerStep::Kind::WAIT, {}, 1 + Below(40)));
      dir = Chance(0.4f) ? dir * -1.0f : direction();  // turn back, or any new way
    }
  } else {  // wobbling about the drag threshold
    for (int n = 2 + Below(7); n > 0; --n)
      steps.push_back(Step(PointerStep::Kind::MOVE,
                           press + Vector2(Between(-0.05f, 0.05f), Between(-0.05f, 0.05f))));
  }
  steps.push_back(Step(PointerStep::Kind::RELEASE));
  a.settle = Chance(0.75f);  // otherwise the next action starts during this one's motion
  return a;
}

}  // namespace soak
