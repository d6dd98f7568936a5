// Plays a level headless, as a player would: load a level, press, drag and release the pointer
// at world points or at tiles, step fixed frames of 1/60 s, read the game's state.
//
//   content::PlayHarness play;
//   play.LoadLevelFile(TILEFOLD_TEST_DATA "/levels/two_groups.json");
//   play.Step(2);                                  // start, then the first full check
//   play.DragWorld(play.TileAt({0, 0, 0})->transform().position(), {2, 0, 0}, 10);
//   EXPECT_TRUE(play.Manager()->IsLevelAnimation);  // finished
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelLoader.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace game {
class GameManagerScript;
class TileScript;
class TileGroupScript;
class MovePlaceTile;
class IFeature;
}  // namespace game

namespace content {

class PlayHarness {
 public:
  // Resets the engine (seeded), registers all content and the scene chain, sets a phone-sized
  // screen and puts the persistent boot object in place, so a level does not hand over to the
  // boot scene. Saves go to a scratch folder, never to the player's.
  explicit PlayHarness(uint64_t seed = 1, int screenWidth = 1080, int screenHeight = 1920);

  // A level of the scene chain, by name, loaded through the level-select package (its build
  // index and its place in the play order are real).
  LoadResult LoadLevel(const std::string& name);
  // A level file anywhere (tests), into a scene of its own outside the build list.
  LoadResult LoadLevelFile(const std::filesystem::path& path);
  LoadResult LoadLevelText(const std::string& text, const std::string& label = "inline.json");

  // Fixed steps of 1/60 s.
  void Step(int frames = 1);
  void StepSeconds(float seconds);

  // Coordinates through the main camera. Viewport: 0..1, origin bottom left.
  engine::Vector2 WorldToViewport(engine::Vector3 world) const;
  engine::Vector2 ViewportToScreen(engine::Vector2 viewport) const;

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
  game::GameManagerScript* Manager() const;
  std::vector<game::TileScript*> Tiles() const;
  std::vector<game::TileGroupScript*> Groups() const;
  std::vector<game::MovePlaceTile*> Places() const;
  // The tile standing at a world point (within 0.1), or null.
  game::TileScript* TileAt(engine::Vector3 world) const;
  game::TileScript* TileNamed(const std::string& name) const;
  game::TileGroupScript* GroupNamed(const std::string& name) const;
  // The level manager's finish rule holds (GameManagerScript::AreAllTilesSatisfied).
  bool AllTilesSatisfied() const;
  // The loaded level passed its finish test: seen as the manager going from play into its out
  // animation during Step. It stays true once the game has moved on to the next level.
  bool IsFinished() const { return finished_; }
  // A readable summary: level, manager flags, groups with their tiles and features, places.
  std::string StateSummary() const;

  // The scene the game is in now (it follows the game to the next level) and its name.
  engine::Scene* scene() const { return scene_; }
  const std::string& levelName() const { return levelName_; }

 private:
  void PrepareLoad();
  void Loaded(engine::Scene* scene, const std::string& name);
  // After each frame: follow scene changes, latch the finish.
  void Observe();
  engine::Scene* scene_ = nullptr;
  bool sawPlay_ = false;
  bool finished_ = false;
  std::string levelName_;
  engine::Vector2 pointer_;
};

}  // namespace content
