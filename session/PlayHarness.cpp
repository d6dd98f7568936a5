/*
 * Drives a Session the way a player would, for scripted play. World points are projected to
 * viewport points, then to screen pixels, and each pointer event is followed by one step so the
 * game sees it before the next. The last pointer position is kept between calls, so a release
 * happens where the pointer was left. Lookups first make this session's world current, since
 * several sessions may share a thread.
 */
#include "session/PlayHarness.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Targets.h"

namespace session {

namespace {

SessionOptions PhoneSized(uint64_t seed, int width, int height) {
  SessionOptions o;
  o.seed = seed;
  o.width = width;
  o.height = height;
  return o;
}

}  // namespace

PlayHarness::PlayHarness(uint64_t seed, int screenWidth, int screenHeight)
    : session_(PhoneSized(seed, screenWidth, screenHeight)) {}

void PlayHarness::StepSeconds(float seconds) {
  // Rounds up to whole steps: 0.02 s is 1.2 steps, so 2 run. The small subtraction keeps float
  // error from turning 30.00001 into 31.
  Step(static_cast<int>(std::ceil(seconds / engine::kFixedStep - 1e-3f)));
}

void PlayHarness::PressViewport(engine::Vector2 viewport) {
  pointer_ = ViewportToScreen(viewport);
  session_.PointerDown(pointer_.x, pointer_.y);
  Step();
}

void PlayHarness::MoveViewport(engine::Vector2 viewport) {
  pointer_ = ViewportToScreen(viewport);
  session_.PointerMove(pointer_.x, pointer_.y);
  Step();
}

void PlayHarness::Release() {
  session_.PointerUp(pointer_.x, pointer_.y);
  Step();
}

void PlayHarness::DragViewport(engine::Vector2 from, engine::Vector2 to, int frames) {
  PressViewport(from);
  // With no move at all the release would come at the start point.
  if (frames < 1) frames = 1;
  // Starts at 1 because the press already covered `from`; the last t is exactly 1. Ten frames take
  // 12 steps with press and release.
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    MoveViewport(from + (to - from) * t);
  }
  Release();
}

void PlayHarness::DragWorld(engine::Vector3 from, engine::Vector3 to, int frames) {
  // Both ends are projected before the press, so camera motion during the drag does not shift
  // them.
  DragViewport(WorldToViewport(from), WorldToViewport(to), frames);
}

void PlayHarness::DragTile(const game::TileScript* tile, engine::Vector3 worldOffset, int frames) {
  if (!tile) return;
  const engine::Vector3 p = tile->transform().position();
  DragWorld(p, p + worldOffset, frames);
}

void PlayHarness::ClickWorld(engine::Vector3 world) {
  PressViewport(WorldToViewport(world));
  Release();
}

void PlayHarness::ClickTile(const game::TileScript* tile) {
  if (tile) ClickWorld(tile->transform().position());
}

std::vector<game::TileScript*> PlayHarness::Tiles() const {
  session_.MakeCurrent();
  return engine::GameObject::FindObjectsOfType<game::TileScript>();
}

std::vector<game::TileGroupScript*> PlayHarness::Groups() const {
  session_.MakeCurrent();
  return engine::GameObject::FindObjectsOfType<game::TileGroupScript>();
}

std::vector<game::MovePlaceTile*> PlayHarness::Places() const {
  session_.MakeCurrent();
  return engine::GameObject::FindObjectsOfType<game::MovePlaceTile>();
}

game::TileScript* PlayHarness::TileAt(engine::Vector3 world) const {
  session_.MakeCurrent();
  // Qualified, as the bare name would call this method again without end.
  return session::TileAt(world);
}

game::TileScript* PlayHarness::TileNamed(const std::string& name) const {
  session_.MakeCurrent();
  // With duplicate names the first one found wins.
  for (game::TileScript* t : Tiles())
    if (t->gameObject().name() == name) return t;
  return nullptr;
}

game::TileGroupScript* PlayHarness::GroupNamed(const std::string& name) const {
  session_.MakeCurrent();
  return session::GroupNamed(name);
}

bool PlayHarness::AllTilesSatisfied() const {
  const game::GameManagerScript* gm = Manager();
  // Without a level manager the answer is false.
  return gm && gm->AreAllTilesSatisfied();
}

}  // namespace session
