/*
 * Drives the engine without a window or a player: it loads one level, feeds pointer input frame by
 * frame and reads the game's state back from the live objects. Each load first clears the previous
 * level, then parses, and only a clean parse goes on to build a scene. World and tile gestures are
 * turned into viewport points and end up in the press, move and release calls, which each run one
 * frame through Step. Step follows each engine frame with Observe, which keeps the current scene,
 * its name and the finish latch up to date. Engine state is global, so constructing a second
 * harness resets the engine under the first.
 */
#include "content/PlayHarness.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/flow/BootstrapScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace content {

namespace {

// Depends only on the temp directory and the process id, so the constructor and the exit handler
// reach the same folder without sharing a variable. With no temp directory it falls back to the
// working directory.
std::filesystem::path ScratchDataFolder() {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = ".";
  // One per process: parallel test programs never share a save file.
  return dir / ("tilefold-headless-" + std::to_string(static_cast<long>(getpid())));
}

template <class E, class Table>
std::string NameOf(E value, const Table& table) {
  return std::string(EnumToName(value, table));
}

std::string Fmt(engine::Vector3 v) {
  std::ostringstream ss;
  // Flattens tiny values so that rounding noise and negative zero don't clutter the summary:
  // -0.003 prints as 0, while 0.005 stays as it is.
  auto c = [](float f) { return std::fabs(f) < 0.005f ? 0.0f : f; };
  ss << "(" << c(v.x) << ", " << c(v.y) << ", " << c(v.z) << ")";
  return ss.str();
}

}  // namespace

PlayHarness::PlayHarness(uint64_t seed, int screenWidth, int screenHeight) {
  engine::Runtime::Reset(seed);
  engine::Prefs::SetUserDataFolder(ScratchDataFolder());
  // Finished levels save; the scratch folder goes with the process.
  static const bool cleanup = std::atexit([] {
                                // The static initialiser runs once per process, so several
                                // harnesses share one handler. The error_code overload matters
                                // because an exception leaving an exit handler would terminate the
                                // program.
                                std::error_code ec;
                                std::filesystem::remove_all(ScratchDataFolder(), ec);
                              }) == 0;
  (void)cleanup;
  engine::Screen::SetSize(screenWidth, screenHeight);
  RegisterAll();
  // The persistent boot object: its presence tells a level it was reached through the boot
  // flow. Disabled, so none of the boot flow itself runs here.
  engine::GameObject* boot = engine::GameObject::Create("Bootstrap");
  engine::DontDestroyOnLoad(boot);
  boot->AddComponent<game::BootstrapScript>()->SetEnabled(false);
}

// Runs before any parsing, so a load that fails leaves the old level unloaded and scene_ null. The
// persistent scene is spared because the boot object has to outlive every load.
void PlayHarness::PrepareLoad() {
  engine::Input::Reset();
  for (engine::Scene* s : engine::SceneManager::loadedScenes())
    if (s != engine::SceneManager::persistentScene()) engine::SceneManager::UnloadScene(s);
  scene_ = nullptr;
  sawPlay_ = false;
  finished_ = false;
}

void PlayHarness::Loaded(engine::Scene* scene, const std::string& name) {
  scene_ = scene;
  levelName_ = name;
}

// The finish is an edge, not a state: IsLevelAnimation true, false, true sets nothing, then
// sawPlay_, then finished_. An opening animation therefore never counts as a finish. The latch
// holds until the next PrepareLoad, while the scene is still followed after it.
void PlayHarness::Observe() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active && active != scene_) {
    scene_ = active;
    levelName_ = active->name();
  }
  game::GameManagerScript* gm = Manager();
  if (!gm || finished_) return;
  if (!gm->IsLevelAnimation)
    sawPlay_ = true;
  else if (sawPlay_)
    finished_ = true;
}

LoadResult PlayHarness::LoadLevel(const std::string& name) {
  PrepareLoad();
  // Filled only to collect parse errors, then dropped; the scene chain builds the level itself.
  LevelData probe;
  // The chain's scene builder only logs; parse first so the caller gets the errors.
  LoadResult r = ParseLevelByName(name, probe);
  if (!r.ok()) return r;
  if (!engine::LevelSelect::LoadLevel(name)) {
    r.errors.push_back({name, "", "not a level of the scene chain (levels/levels.json)"});
    return r;
  }
  Loaded(engine::SceneManager::GetActiveScene(), name);
  return r;
}

LoadResult PlayHarness::LoadLevelFile(const std::filesystem::path& path) {
  PrepareLoad();
  LevelData level;
  LoadResult r = ParseLevelFile(path, level);
  if (!r.ok()) return r;
  // The scene must be recorded before BuildLevel, which fills it through scene_.
  Loaded(engine::SceneManager::CreateScene(level.name), level.name);
  return BuildLevel(level, *scene_);
}

LoadResult PlayHarness::LoadLevelText(const std::string& text, const std::string& label) {
  PrepareLoad();
  LevelData level;
  LoadResult r = ParseLevelText(text, label, level);
  if (!r.ok()) return r;
  Loaded(engine::SceneManager::CreateScene(level.name), level.name);
  return BuildLevel(level, *scene_);
}

void PlayHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::Runtime::Step();
    Observe();
  }
}

void PlayHarness::StepSeconds(float seconds) {
  // Rounds up to whole frames, less a thousandth of a frame so float error can't add one: 0.1 s is
  // 6 frames even if the division gives 6.0000005, and 0.11 s (6.6) becomes 7.
  Step(static_cast<int>(std::ceil(seconds / engine::kFixedStep - 1e-3f)));
}

engine::Vector2 PlayHarness::WorldToViewport(engine::Vector3 world) const {
  engine::Camera* cam = engine::Camera::main();
  // Without a main camera every world point maps to the centre of the view.
  if (!cam) return {0.5f, 0.5f};
  return cam->WorldToViewportPoint(world).xy();
}

engine::Vector2 PlayHarness::ViewportToScreen(engine::Vector2 viewport) const {
  engine::Camera* cam = engine::Camera::main();
  // Plain scaling by screen size stands in for the camera: (0.5, 0.5) on 1080 x 1920 gives (540,
  // 960).
  if (!cam)
    return {viewport.x * static_cast<float>(engine::Screen::width()),
            viewport.y * static_cast<float>(engine::Screen::height())};
  return cam->ViewportToScreenPoint({viewport.x, viewport.y, 0}).xy();
}

void PlayHarness::PressViewport(engine::Vector2 viewport) {
  // Remembered because Release takes no position of its own.
  pointer_ = viewport;
  engine::Input::SetPointerPosition(ViewportToScreen(viewport));
  engine::Input::PressPointer(0);
  Step();
}

void PlayHarness::MoveViewport(engine::Vector2 viewport) {
  pointer_ = viewport;
  engine::Input::SetPointerPosition(ViewportToScreen(viewport));
  Step();
}

void PlayHarness::Release() {
  // Converted again rather than reusing the old screen point, so the release fits the camera as it
  // is now.
  engine::Input::SetPointerPosition(ViewportToScreen(pointer_));
  engine::Input::ReleasePointer(0);
  Step();
}

// Takes frames + 2 engine frames in all, 12 by default: the press, the moves and the release.
void PlayHarness::DragViewport(engine::Vector2 from, engine::Vector2 to, int frames) {
  PressViewport(from);
  // Keeps the division below away from zero and guarantees at least one move, which lands on the
  // end point.
  if (frames < 1) frames = 1;
  for (int i = 1; i <= frames; ++i) {
    // Starts at 1 because the press already covered the start: 4 frames give 0.25, 0.5, 0.75 and
    // 1.
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    MoveViewport(from + (to - from) * t);
  }
  Release();
}

void PlayHarness::DragWorld(engine::Vector3 from, engine::Vector3 to, int frames) {
  // Both ends are converted before the press, so a camera that moves during the drag doesn't shift
  // the target.
  DragViewport(WorldToViewport(from), WorldToViewport(to), frames);
}

void PlayHarness::DragTile(const game::TileScript* tile, engine::Vector3 worldOffset, int frames) {
  if (!tile) return;
  // A copy taken before the press; the end point stays relative to where the tile started, even as
  // it moves.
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

game::GameManagerScript* PlayHarness::Manager() const {
  return game::GameManagerScript::Get();
}

std::vector<game::TileScript*> PlayHarness::Tiles() const {
  return engine::GameObject::FindObjectsOfType<game::TileScript>();
}

std::vector<game::TileGroupScript*> PlayHarness::Groups() const {
  return engine::GameObject::FindObjectsOfType<game::TileGroupScript>();
}

std::vector<game::MovePlaceTile*> PlayHarness::Places() const {
  return engine::GameObject::FindObjectsOfType<game::MovePlaceTile>();
}

// Distance includes depth, so a tile 0.2 behind the point doesn't match. If several are close
// enough, the first one found wins, not the nearest.
game::TileScript* PlayHarness::TileAt(engine::Vector3 world) const {
  for (game::TileScript* t : Tiles())
    if (engine::Vector3::Distance(t->transform().position(), world) < 0.1f) return t;
  return nullptr;
}

game::TileScript* PlayHarness::TileNamed(const std::string& name) const {
  for (game::TileScript* t : Tiles())
    if (t->gameObject().name() == name) return t;
  return nullptr;
}

game::TileGroupScript* PlayHarness::GroupNamed(const std::string& name) const {
  for (game::TileGroupScript* g : Groups())
    if (g->gameObject().name() == name) return g;
  return nullptr;
}

bool PlayHarness::AllTilesSatisfied() const {
  const game::GameManagerScript* gm = Manager();
  return gm && gm->AreAllTilesSatisfied();
}

// Bools print as 0 or 1. The manager line gives the sizes of its own lists, while the places line
// counts objects found by a search, so the two can be compared.
std::string PlayHarness::StateSummary() const {
  std::ostringstream out;
  game::GameManagerScript* gm = Manager();
  out << "level " << levelName_;
  if (scene_) out << " (build index " << scene_->buildIndex() << ")";
  out << ", frame " << engine::Time::frameCount() << "\n";
  if (!gm) {
    out << "no level manager\n";
    return out.str();
  }
  out << "manager: is3D=" << gm->is3D << " isTileDrag=" << gm->isTileDrag
      << " IsLevelAnimation=" << gm->IsLevelAnimation << " isIceLevel=" << gm->isIceLevel
      << " rotatingPivotAreas=" << gm->rotatingPivotAreasCounter << " tiles=" << gm->Tiles.size()
      << " places=" << gm->MovePlaceTiles.size() << "\n";
  int occupied = 0;
  const auto places = Places();
  for (game::MovePlaceTile* p : places) occupied += p->isTileOnPlace ? 1 : 0;
  out << "places: " << places.size() << ", occupied " << occupied << "\n";
  // Tiles are listed through their groups, so one that belongs to no group doesn't appear.
  for (game::TileGroupScript* g : Groups()) {
    out << "group " << g->gameObject().name() << ": tiles=" << g->Tiles.size()
        << " singlePlane=" << g->isOnSinglePlane << "\n";
    for (const auto& ref : g->Tiles) {
      game::TileScript* t = ref.get();
      // Empty references are skipped here but still counted in the group's tiles= figure.
      if (!t) continue;
      // A tile without a feature prints ok=0 and conflict=0.
      game::IFeature* f = t->featureInterface.get();
      out << "  tile " << t->gameObject().name() << " at " << Fmt(t->transform().position()) << " "
          << NameOf(t->tileMovingType, kTileMovingTypeNames) << " "
          << FeatureTypeName(t->featureType) << " facing "
          << NameOf(t->facingDirection, kDirectionNames) << " ok=" << (f && f->IsOk())
          << " conflict=" << (f && f->IsConflict()) << "\n";
    }
  }
  out << "satisfied=" << AllTilesSatisfied() << " finished=" << IsFinished() << "\n";
  return out.str();
}

}  // namespace content
