/*
 * Keeps the lists of a level's tiles, places and connectors and reruns their connection search on
 * request. Start settles which scene to play, deletes random groups and then gathers the lists
 * that later checks walk. CheckConnections resets planes and tiles, searches connector groups,
 * tiles and connector features in that order, and ends by lighting and driving the cascade lines.
 * CheckLevelFinished reads the resulting tile states and starts the exit; NextScene stores the
 * progress and loads what follows. A counter of turning pivot areas holds back both the checks and
 * the finish test until it is 0 again.
 */
#include "game/core/GameManagerScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Audio.h"
#include "engine/LevelSelect.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/core/AudioConfig.h"
#include "game/core/IFeature.h"
#include "game/core/PrefsConfig.h"
#include "game/core/UtilHelper.h"
#include "game/flow/BootstrapScript.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/flow/LevelNumberScript.h"
#include "game/flow/LevelProgressAnimator.h"
#include "game/flow/LoadLevelInitScript.h"
#include "game/flow/RateAppScript.h"
#include "game/flow/UIScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/FeatureConnectorScript.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/presentation/BGGradientScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {
namespace {

// Levels follow the boot scene in the build order, so the first one has build index 2 and is shown
// as level 1 (index minus 1).
constexpr int kBootSceneIndex = 1;
constexpr const char* kFirstLevel = "1x";

// Gives -1 for a component without a scene; Start then skips the block that saves the last level,
// which needs an index of at least 1.
int BuildIndexOf(const engine::Component& c) {
  engine::Scene* scene = c.gameObject().scene();
  return scene ? scene->buildIndex() : -1;
}

// Same set of groups, order and repeats ignored.
bool HaveSameGroups(const ConnectorCascadeLine& a, const ConnectorCascadeLine& b) {
  for (const auto& g : a.ConnectorGroups)
    if (!b.ContainsConnectorGroup(g.get())) return false;
  // The second direction is needed: with a = {A, B} and b = {A, B, C} the first loop finds nothing
  // missing, and C is noticed here.
  for (const auto& g : b.ConnectorGroups)
    if (!a.ContainsConnectorGroup(g.get())) return false;
  return true;
}

template <class T>
std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& raw) {
  return std::vector<engine::Ref<T>>(raw.begin(), raw.end());
}

}  // namespace

GameManagerScript* GameManagerScript::Get() {
  return engine::FindSingleton<GameManagerScript>();
}

void GameManagerScript::Awake() {
  planeAreas = RefsOf(engine::GameObject::FindObjectsOfType<PlaneAreaScript>());
  // Either a rotator connector found in the scene or the per-level force flag is enough to turn on
  // the additional checks of TryCheckConnectionsWithMultiPlaneRotators.
  isMultiPlaneRotatorConnectionsLevel =
      HasMultiPlaneRotatorConnector() || forceMultiPlaneRotatorConnections;
}

void GameManagerScript::Start() {
  if (isIconScene) engine::QualitySettings::SetAntiAliasing(8);
  connectorCascadeLines.clear();
  tileScriptsToCheckConnections.clear();

  const int buildIndex = BuildIndexOf(*this);
  const bool openedAlone = !IsBootObjectPresent();
  engine::PreferenceStore& progress = engine::Prefs::file();
  // Compared before any SetInt below; read afterwards, the stored value would already equal
  // buildIndex and the save would be skipped.
  const bool lastLevelChanged = progress.GetInt(PrefsConfig::LAST_LEVEL, 0) != buildIndex;
  if (openedAlone) {
    progress.SetInt(PrefsConfig::LAST_LEVEL, buildIndex);
    StopTimeAndTweens();
    engine::SceneManager::LoadScene(kBootSceneIndex);
  }
  if (buildIndex >= 1) {
    progress.SetInt(PrefsConfig::LAST_LEVEL, buildIndex);
    // On the disk at once: after a crash in this level the game opens it again, not the one
    // before.
    if (lastLevelChanged && !progress.Save())
      engine::Log::Warning("the last level played could not be saved");
  }
  // A level opened without the boot object has requested the boot scene above, so the rest of the
  // setup is left out and time stays at scale 0.
  if (openedAlone) return;

  RefreshBackgroundGradient();
  ShowLevelNumber(buildIndex - 1);
  TryShowRateDialog();
  engine::AudioManager::Play(AudioConfig::ANIMATE_LEVEL_IN_SHORT, 0.5f, 1.0f);
  engine::Application::SetTargetFrameRate(60);
  // Has to precede GatherRegistry, so that the deleted groups' tiles do not enter the lists.
  RandomTileDeletion();
  GatherRegistry();
  RefreshMenuOnLevelStart();
  // Undoes the zero scale that StopTimeAndTweens sets before a scene change.
  engine::Time::SetTimeScale(1);
}

void GameManagerScript::CheckConnections(bool includeTilesConnections) {
  if (rotatingPivotAreasCounter != 0) return;
  connectorCascadeLines.clear();

  // The loops walk copies, so a call that changes the member list cannot invalidate the iteration;
  // entries are still tested because a reference may have gone empty.
  const auto planes = planeAreas;
  for (const auto& plane : planes)
    if (plane) plane->ClearTiles();

  const auto tiles = Tiles;
  for (const auto& tile : tiles) {
    if (!tile) continue;
    tile->ResetState();
    // Runs once per tile, so a group of three is refreshed three times; the last refresh comes
    // after its registered tiles have been reset.
    if (TileGroupScript* group = tile->TileGroupParent.get()) group->RefreshIsOnSinglePlane();
  }

  // Needs the plane lists the tiles just refilled.
  for (const auto& plane : planes)
    if (plane) plane->ToggleRotableFeatures();

  // The cascade line list was emptied at the top, so lines added through AddConnectorCascadeLine
  // from here on belong to this check.
  CheckConnectorGroups();

  // Cleared for every place ahead of the tile loop and its raycasts, so no mark from before this
  // check survives.
  for (const auto& place : MovePlaceTiles)
    if (place) place->isTileOnPlace = false;

  for (const auto& tile : tiles) {
    if (!tile) continue;
    // Passing false skips the tiles' own searches; the raycasts and the connector steps still run.
    if (includeTilesConnections) {
      bool connected = false;
      tile->CheckConnections(connected);
    }
    tile->RaycastForMovePlace();
  }

  // From here the order matters: highlighting and the mechanisms use the cascade lines, and the
  // progress display comes last so that it sees the tiles after the queued searches.
  CheckConnectorFeatures();
  HighlightCascadeLines();
  DriveCascadeLineMechanisms();
  CheckConnectionsOfDisconnectingTiles();
  AnimateLevelProgress();
}

void GameManagerScript::CheckConnectionsOfDisconnectingTiles() {
  // Returning here keeps the queue, so the waiting tiles are searched by a later call once the
  // areas have stopped.
  if (rotatingPivotAreasCounter != 0) return;
  // Tiles may have stepped into beams or out of them since the lasers last searched.
  for (const auto& tile : Tiles)
    if (FeatureSymbolScript* symbol = tile ? tile->GetSymbol() : nullptr)
      symbol->ReleaseOutdatedBeams();
  // By index: a search may queue further tiles, which are searched in this pass too.
  for (size_t i = 0; i < tileScriptsToCheckConnections.size(); ++i) {
    // Taken out as a plain pointer, since a tile queued during the search may make the vector
    // reallocate and move its elements.
    TileScript* tile = tileScriptsToCheckConnections[i].get();
    if (!tile) continue;
    bool connected = false;
    tile->CheckConnections(connected);
  }
  // Emptied after the pass, not entry by entry: a searched tile that is queued again is still
  // listed, so AddTileToCheckConnections refuses it and the loop cannot go round forever.
  tileScriptsToCheckConnections.clear();
}

void GameManagerScript::AddTileToCheckConnections(TileScript* tileScriptIn) {
  if (!tileScriptIn) return;
  for (const auto& t : tileScriptsToCheckConnections)
    if (t.get() == tileScriptIn) return;
  tileScriptsToCheckConnections.emplace_back(tileScriptIn);
}

bool GameManagerScript::IsTileSatisfied(const TileScript& tile) {
  const IFeature* feature = tile.featureInterface.get();
  return !feature || (feature->IsOk() && !feature->IsConflict());
}

// Empty references count as satisfied, and so does a level with no tiles at all.
bool GameManagerScript::AreAllTilesSatisfied() const {
  return std::all_of(Tiles.begin(), Tiles.end(),
                     [](const auto& tile) { return !tile || IsTileSatisfied(*tile); });
}

// forceFinish skips the tile test alone; a running level animation or a turning area still stops
// the call.
void GameManagerScript::CheckLevelFinished(bool forceFinish) {
  if (IsLevelAnimation) return;
  // A board in motion left its tiles' states behind; the motion's end asks again.
  if (rotatingPivotAreasCounter != 0) return;
  if (!forceFinish && !AreAllTilesSatisfied()) return;

  HideMenuButtonOnFinish();
  const std::string next = engine::LevelSelect::NextLevel();
  if (!next.empty()) engine::LevelSelect::SetLocked(next, false);
  const std::string current = engine::LevelSelect::CurrentLevel();
  if (!current.empty()) engine::LevelSelect::SetCompleted(current, true);
  // Set before the exit animation starts, so a further call returns at the first test and the
  // finish steps run once.
  IsLevelAnimation = true;
  StartLevelOutAnimation();
  isTileDrag = true;
}

void GameManagerScript::TryCheckConnectionsWithMultiPlaneRotators() {
  if (isMultiPlaneRotatorConnectionsLevel) CheckConnections(false);
}

// The vectors are renewed for all tiles before the search that depends on them. While another area
// is still turning, CheckConnections returns at once and just the vectors change.
void GameManagerScript::CheckConnectionsAfterMultiPlaneRotation() {
  const auto tiles = Tiles;
  for (const auto& tile : tiles)
    if (tile) tile->ResetTileVectorsAfterRotation();
  CheckConnections(false);
}

// A count rather than a flag, because areas can overlap: 0, 1, 2, 1, 0 lets the checks resume at
// the final 0. Each call needs exactly one matching decrement, since the tests ask for 0 and -1
// would block them just as 1 does.
void GameManagerScript::IncrementRotatingPivotAreas() {
  ++rotatingPivotAreasCounter;
}

void GameManagerScript::DecrementRotatingPivotAreas() {
  --rotatingPivotAreasCounter;
}

bool GameManagerScript::IsRotatingPivotAreasComplete() const {
  return rotatingPivotAreasCounter == 0;
}

void GameManagerScript::SetIsTileDrag(bool stateIn) {
  isTileDrag = stateIn;
}

// Refuses a null line, a line whose groups have no symbol attached, and a line with the same
// groups as a listed one: after {A, B}, {B, A} is refused and {A, B, C} is accepted.
bool GameManagerScript::AddConnectorCascadeLine(
    std::shared_ptr<ConnectorCascadeLine> connectorCascadeLineIn) {
  if (!connectorCascadeLineIn) return false;
  const auto& groups = connectorCascadeLineIn->ConnectorGroups;
  const bool anySymbol = std::any_of(groups.begin(), groups.end(),
                                     [](const auto& g) { return g && g->HasAnySymbolAttached(); });
  if (!anySymbol) return false;
  for (const auto& line : connectorCascadeLines)
    if (line && HaveSameGroups(*line, *connectorCascadeLineIn)) return false;
  connectorCascadeLines.push_back(std::move(connectorCascadeLineIn));
  return true;
}

std::shared_ptr<ConnectorCascadeLine> GameManagerScript::GetConnectorCascadeLineByConnectorGroup(
    ConnectorGroupScript* connectorGroupIn) {
  if (!connectorGroupIn) return nullptr;
  for (const auto& line : connectorCascadeLines) {
    if (!line) continue;
    for (const auto& g : line->ConnectorGroups)
      if (g && UtilHelper::IsTheSame(&g->transform(), &connectorGroupIn->transform())) return line;
  }
  return nullptr;
}

// Removes at most one line, the first that contains the group; nothing happens if there is none.
void GameManagerScript::RemoveConnectorCascadeLineByConnectorGroup(
    ConnectorGroupScript* connectorGroupIn) {
  auto it = std::find_if(connectorCascadeLines.begin(), connectorCascadeLines.end(),
                         [connectorGroupIn](const std::shared_ptr<ConnectorCascadeLine>& line) {
                           return line && line->ContainsConnectorGroup(connectorGroupIn);
                         });
  if (it != connectorCascadeLines.end()) connectorCascadeLines.erase(it);
}

void GameManagerScript::AddPossibleMovePlaceTile(MovePlaceTile* mptIn) {
  if (!mptIn) return;
  for (const auto& p : PossibleMovePlaceTiles)
    if (p.get() == mptIn) return;
  PossibleMovePlaceTiles.emplace_back(mptIn);
}

// Forgets the places without touching their highlight; DisableHighlightMovePositions switches each
// one off before it empties the list.
void GameManagerScript::ClearPossibleMovePlaceTiles() {
  PossibleMovePlaceTiles.clear();
}

void GameManagerScript::DisableHighlightMovePositions(bool fullAnimation) {
  const auto places = PossibleMovePlaceTiles;
  for (const auto& place : places) {
    if (!place) continue;
    place->HighlightPossibleMove(false, false, 1, fullAnimation, engine::Vector3::zero(),
                                 engine::Vector3::zero());
    place->MarkMouseOver(false);
    place->Reset();
  }
  PossibleMovePlaceTiles.clear();
}

void GameManagerScript::ResetJoinerColliders() {
  for (const auto& tile : Tiles)
    if (tile && tile->tileTouchCollider) tile->tileTouchCollider->SetJoinerColliderActive(true);
}

void GameManagerScript::NextScene() {
  const int levelNumber = BuildIndexOf(*this) - 1;
  const int progress = engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0);
  // Stored progress never drops: with 7 stored, finishing level 3 leaves 7, while finishing level
  // 8 stores 8.
  if (levelNumber >= progress)
    engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, levelNumber);
  // On the disk at once: a crash later in the run must not take the finished level with it.
  if (!engine::Prefs::file().Save()) engine::Log::Warning("the progress could not be saved");

  StopTimeAndTweens();
  const std::string next = engine::LevelSelect::NextLevel();
  // After the last level (or with no level after this one) play starts over.
  if (next.empty() || next == "level_select" || next == "Level_select_scene-kopia") {
    // A play order without "1x" starts over at its first level (the one after the boot
    // scene) rather than stopping with the clock at 0.
    const std::vector<std::string>& levels = engine::LevelSelect::levels();
    // The fallback runs when the first level cannot be loaded. It reads levels[2], so the list
    // must hold at least 3 entries, which is what the size test ensures.
    if (!engine::LevelSelect::LoadLevel(kFirstLevel) && levels.size() > kBootSceneIndex + 1)
      engine::LevelSelect::LoadLevel(levels[kBootSceneIndex + 1]);
  } else {
    engine::LevelSelect::LoadLevel(next);
  }
}

void GameManagerScript::PrevScene() {
  const std::string previous = engine::LevelSelect::PreviousLevel();
  // Pausing without a level to go to would freeze the game.
  if (previous.empty()) return;
  StopTimeAndTweens();
  engine::LevelSelect::LoadLevel(previous);
}

void GameManagerScript::ResetScene() {
  // Tweens of the old scene must not outlive it; the time scale is left as it is.
  engine::tween::KillAll(false);
  engine::SceneManager::LoadScene(BuildIndexOf(*this));
}

engine::Routine GameManagerScript::StartNextSceneCO() {
  co_await engine::WaitForSeconds{0.1f};
  NextScene();
}

bool GameManagerScript::IsBootObjectPresent() const {
  return BootstrapScript::Get() != nullptr;
}

void GameManagerScript::RefreshBackgroundGradient() {
  if (BGGradientScript* gradient = BGGradientScript::Get()) gradient->RefreshAllReferences();
}

void GameManagerScript::ShowLevelNumber(int levelNumber) {
  if (LevelNumberScript* number = LevelNumberScript::Get()) number->SetLevelNumber(levelNumber);
}

void GameManagerScript::TryShowRateDialog() {
  if (RateAppScript* rate = RateAppScript::Get()) rate->TryShowRateDialogPick();
}

void GameManagerScript::RandomTileDeletion() {
  std::vector<TileGroupScript*> groups = engine::GameObject::FindObjectsOfType<TileGroupScript>();
  const int n = static_cast<int>(groups.size());
  // Shuffles by swapping each position with a random one at or after it, so the first entries
  // become a random choice without repeats.
  for (int i = 0; i < n; ++i) {
    const int j = engine::Random::Range(i, n);
    std::swap(groups[static_cast<size_t>(i)], groups[static_cast<size_t>(j)]);
  }
  // Keeps the count within the list: -1 becomes 0, and 50 with 12 groups becomes 12.
  const int count = std::clamp(tileToDeleteCount, 0, n);
  // Held weakly: destroying one group may take a nested one with it.
  std::vector<engine::Ref<engine::GameObject>> doomed;
  for (int k = 0; k < count; ++k)
    doomed.emplace_back(&groups[static_cast<size_t>(k)]->gameObject());
  // Destroyed immediately because GatherRegistry searches the scene right after this; a delayed
  // removal could still be found there.
  for (const auto& obj : doomed)
    if (obj) engine::DestroyImmediate(obj.get());
}

void GameManagerScript::GatherRegistry() {
  Tiles = RefsOf(engine::GameObject::FindObjectsOfType<TileScript>());
  featureConnectors = RefsOf(engine::GameObject::FindObjectsOfType<FeatureConnectorScript>());
  connectorGroups = RefsOf(engine::GameObject::FindObjectsOfType<ConnectorGroupScript>());
  MovePlaceTiles = RefsOf(engine::GameObject::FindObjectsOfType<MovePlaceTile>());
  PossibleMovePlaceTiles.clear();
}

void GameManagerScript::RefreshMenuOnLevelStart() {
  UIScript* ui = UIScript::Get();
  if (!ui) return;
  if (ui->IsMenuOpened()) {
    ui->ToggleMenu();
    if (LoadLevelInitScript* glue = LoadLevelInitScript::Get()) glue->clickHandled = false;
  } else {
    ui->ShowMenuButton();
  }
}

bool GameManagerScript::HasMultiPlaneRotatorConnector() const {
  return engine::GameObject::FindObjectOfType<MultiPlaneRotatorConnector>() != nullptr;
}

void GameManagerScript::CheckConnectorGroups() {
  const auto groups = connectorGroups;
  for (const auto& group : groups)
    if (group) group->CheckConnections();
}

void GameManagerScript::CheckConnectorFeatures() {
  const auto features = featureConnectors;
  for (const auto& feature : features) {
    if (!feature) continue;
    bool connected = false;
    feature->CheckConnections(connected);
  }
}

void GameManagerScript::HighlightCascadeLines() {
  // The end symbols' searches read the list; they never add to it.
  const auto lines = connectorCascadeLines;
  for (const auto& line : lines)
    if (line) line->Highlight(false);
}

void GameManagerScript::DriveCascadeLineMechanisms() {
  // Copying the shared pointers keeps each line alive through its two calls, even if it is removed
  // from the member list meanwhile.
  const auto lines = connectorCascadeLines;
  for (const auto& line : lines) {
    if (!line) continue;
    line->CheckMulitPlaneRotators();
    line->CheckMovablePlaneRails();
  }
}

void GameManagerScript::AnimateLevelProgress() {
  if (LevelProgressAnimator* progress = LevelProgressAnimator::Get())
    progress->AnimateLevelProgress(Tiles);
}

void GameManagerScript::HideMenuButtonOnFinish() {
  if (UIScript* ui = UIScript::Get()) ui->HideMenuButtonWithFade();
}

void GameManagerScript::StartLevelOutAnimation() {
  if (LevelAnimationManager* animation = LevelAnimationManager::Get()) animation->AnimateLevelOut();
}

void GameManagerScript::StopTimeAndTweens() {
  engine::Time::SetTimeScale(0);
  engine::tween::KillAll(false);
}

}  // namespace game
