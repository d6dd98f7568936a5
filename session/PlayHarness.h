// A session for tests and tools: fixed steps of 1/60 s, the pointer pressed, dragged and
// released at viewport or world points or at tiles, and the game's objects looked up.
//
//   session::PlayHarness play;
//   play.LoadLevelFile(TILEFOLD_TEST_DATA "/levels/two_groups.json");
//   play.WaitUntilPlayable();                      // the intro, then the first full check
//   play.DragWorld(play.TileAt({0, 0, 0})->transform().position(), {2, 0, 0}, 10);
//   EXPECT_TRUE(play.IsFinished());
//   play.session().Apply(session::Move::Drag("Slider", "+x"));
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelLoader.h"
#include "engine/Math.h"
#include "session/Session.h"

namespace game {
class GameManagerScript;
class TileScript;
class TileGroupScript;
class MovePlaceTile;
}  // namespace game

namespace engine {
class Scene;
}

namespace session {

class PlayHarness {
 public:
  // A phone-sized headless session; saves go to its scratch folder.
  explicit PlayHarness(uint64_t seed = 1, int screenWidth = 1080, int screenHeight = 1920);

  Session& session() { return session_; }
  const Session& session() const { return session_; }

  // A level of the play order by name; a level file anywhere; a level as text.
  content::LoadResult LoadLevel(const std::string& name) { return session_.StartLevel(name); }
  content::LoadResult LoadLevelFile(const std::filesystem::path& path) {
    return session_.StartFile(path);
  }
  content::LoadResult LoadLevelText(const std::string& text,
                                    const std::string& label = "inline.json") {
    return session_.StartText(text, label);
  }

  // Fixed steps of 1/60 s.
  void Step(int frames = 1) { session_.Step(frames); }
  // Steps through the level's intro until its first check has run and it takes input.
  bool WaitUntilPlayable() { return session_.WaitUntilPlayable(); }
  void StepSeconds(float seconds);

  // Coordinates through the main camera. Viewport: 0..1, origin bottom left.
  engine::Vector2 WorldToViewport(engine::Vector3 world) const {
    return session_.WorldToViewport(world);
  }
  engine::Vector2 ViewportToScreen(engine::Vector2 viewport) const {
    return session_.ViewportToPixels(viewport);
  }

  // Pointer input. Each call feeds the input and steps one frame.
  void PressViewport(engine::Vector2 viewport);
  void MoveViewport(engine::Vector2 viewport);
  void Release();
  void PressWorld(engine::Vector3 world) { PressViewport(WorldToViewport(world)); }
  void MoveWorld(engine::Vector3 world) { MoveViewport(WorldToViewport(world)); }
  // Press at `from`, move in `frames` even steps to `to` (one frame each), release.
  void DragViewport(engine::Vector2 from, engine::Vector2 to, int frames = 10);
  // The same between world points, and a drag of a tile by a world offset.
  void DragWorld(engine::Vector3 from, engine::Vector3 to, int frames = 10);
  void DragTile(const game::TileScript* tile, engine::Vector3 worldOffset, int frames = 10);
  // Press and release at the same point.
  void ClickWorld(engine::Vector3 world);
  void ClickTile(const game::TileScript* tile);

  // The game's state.
  game::GameManagerScript* Manager() const { return session_.Manager(); }
  std::vector<game::TileScript*> Tiles() const;
  std::vector<game::TileGroupScript*> Groups() const;
  std::vector<game::MovePlaceTile*> Places() const;
  // The tile standing at a world point (within 0.1), or null.
  game::TileScript* TileAt(engine::Vector3 world) const;
  game::TileScript* TileNamed(const std::string& name) const;
  game::TileGroupScript* GroupNamed(const std::string& name) const;
  // The level manager's finish rule holds (GameManagerScript::AreAllTilesSatisfied).
  bool AllTilesSatisfied() const;
  // The loaded level passed its finish test; it stays true once the game has moved on to the
  // next level.
  bool IsFinished() const { return session_.levelsFinished() > 0; }
  std::string StateSummary() const { return session_.StateSummary(); }

  engine::Scene* scene() const { return session_.scene(); }
  const std::string& levelName() const { return session_.levelName(); }

 private:
  Session session_;
  engine::Vector2 pointer_;
};

}  // namespace session
