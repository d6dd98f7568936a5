#include "session/Session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "content/BoardCheck.h"
#include "content/Catalogue.h"
#include "content/Content.h"
#include "content/HintMarker.h"
#include "content/SceneChain.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/LevelSelect.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/core/GameManagerScript.h"
#include "game/core/IFeature.h"
#include "game/flow/ActionButton.h"
#include "game/flow/BootstrapScript.h"
#include "game/flow/RestartButton.h"
#include "game/flow/SaveListener.h"
#include "game/flow/UIScript.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/input/TouchManager.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/ActionRecorder.h"
#include "session/BoardState.h"
#include "session/HintSearch.h"
#include "session/LevelVerifier.h"
#include "session/ReplayPlayer.h"
#include "session/Solver.h"
#include "session/Targets.h"

namespace session {

namespace {

// The lines of a state key a click can change: the tiles' places, turns and grips, the boards'
// turns. The release that ends every drag changes others by itself (the pointer's state, the
// board a group hangs under after a roll, the symbols' check).
std::string ClickableState(const std::string& key) {
  static const std::array<std::string_view, 4> kKinds{"tile ", "hand ", "plane ", "pivot-area "};
  std::string out;
  for (size_t at = 0; at < key.size();) {
    const size_t end = std::min(key.find('\n', at), key.size());
    const std::string_view line = std::string_view(key).substr(at, end - at);
    for (std::string_view kind : kKinds)
      if (line.substr(0, kind.size()) == kind) out.append(line).push_back('\n');
    at = end + 1;
  }
  return out;
}

// A stall (a dragged window, a breakpoint) is dropped beyond this many steps in one frame.
constexpr int kMaxStepsPerFrame = 4;
// The boot flow reaches the level within a few frames: the root scene loads in the background.
constexpr int kMaxBootFrames = 30;
// A player's drag is written as a move of at most this many cells.
const std::string kSfxBus = "sfx";

// Scratch folders differ per session: sessions side by side never share a save.
std::filesystem::path NewScratchFolder() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = ".";
  std::random_device entropy;
  std::ostringstream name;
  name << "tilefold-session-" << std::hex << entropy() << entropy();
  return dir / name.str();
}

std::string Fmt(engine::Vector3 v) {
  std::ostringstream ss;
  auto c = [](float f) { return std::fabs(f) < 0.005f ? 0.0f : f; };
  ss << "(" << c(v.x) << ", " << c(v.y) << ", " << c(v.z) << ")";
  return ss.str();
}

template <class E, class Table>
std::string NameOf(E value, const Table& table) {
  return std::string(content::EnumToName(value, table));
}

// This thread's sessions in the order they were made: when one goes while its world is
// current, the one made last before it takes over. A session held by a static goes after the
// thread's storage has ended; it finds no list then.
constinit thread_local bool liveSessionsEnded = false;
struct LiveSessionList {
  std::vector<const Session*> list;
  ~LiveSessionList() { liveSessionsEnded = true; }
};

std::vector<const Session*>* LiveSessions() {
  if (liveSessionsEnded) return nullptr;
  thread_local LiveSessionList sessions;
  return &sessions.list;
}

}  // namespace

const std::string& Snapshot::key() const {
  static const std::string none;
  return state_ ? state_->key : none;
}

Session::Session(const SessionOptions& options) {
  // Taken from the world current where the session is made, unless the options say.
  std::shared_ptr<engine::Platform> services =
      options.services ? options.services : engine::World::Current().sharedPlatform();
  const std::filesystem::path levels =
      options.levelsFolder.empty() ? content::LevelsFolder() : options.levelsFolder;
  world_ = engine::World::Create(options.seed);
  recorder_ = std::make_unique<ActionRecorder>();
  hintsAhead_ = options.hintsAhead;
#ifdef __EMSCRIPTEN__  // the browser's build has no threads
  hintsInSlices_ = true;
#else
  hintsInSlices_ = options.hintsInSlices;
#endif
  world_->SetPlatform(std::move(services));
  if (auto* live = LiveSessions()) live->push_back(this);
  MakeCurrent();
  content::SetLevelsFolder(levels);
  scratchData_ = options.dataFolder.empty();
  dataFolder_ = scratchData_ ? NewScratchFolder() : options.dataFolder;
  engine::Prefs::SetUserDataFolder(dataFolder_);
  engine::Screen::SetSize(options.width, options.height, options.dpi);
  engine::Application::SetPlatform(options.platform);
  engine::QualitySettings::SetAntiAliasing(options.antiAliasing);
  engine::Input::SetMultiTouchEnabled(false);
  content::RegisterAll();
  EnsureBootObject();
}

Session::~Session() {
  hintSearch_.reset();  // stopped before anything it might still read goes
  std::vector<const Session*>* live = LiveSessions();
  if (live) std::erase(*live, this);
  if (&engine::World::Current() == world_.get()) {
    // The world goes with the session; it is not left current behind it.
    engine::World::MakeCurrent(live && !live->empty() ? live->back()->world_.get() : nullptr);
  }
  world_.reset();
  if (!scratchData_) return;
  std::error_code ec;
  std::filesystem::remove_all(dataFolder_, ec);
}

void Session::MakeCurrent() const {
  engine::World::MakeCurrent(world_.get());
}

std::filesystem::path Session::PlayerDataFolder() {
  return engine::Prefs::PlayerDataFolder();
}

void Session::PrepareLoad() {
  restKey_.clear();
  hints_.clear();
  hintSearch_.reset();
  history_.clear();
  cursor_ = 0;
  actionOpen_ = false;
  engine::Input::Reset();
  for (engine::Scene* s : engine::SceneManager::loadedScenes())
    if (s != engine::SceneManager::persistentScene()) engine::SceneManager::UnloadScene(s);
  scene_ = nullptr;
  sawPlay_ = false;
  finished_ = false;
  levelsFinished_ = 0;
  journal_.clear();
}

bool Session::Booted() const {
  const game::BootstrapScript* boot = game::BootstrapScript::Get();
  return boot && boot->enabled();
}

void Session::EnsureBootObject() {
  if (game::BootstrapScript::Get()) return;
  // A level played outside the boot flow: a boot object that runs nothing tells it not to hand
  // over to the boot scene, and the save listener keeps the saves.
  engine::GameObject* boot = engine::GameObject::Create("Bootstrap");
  engine::DontDestroyOnLoad(boot);
  boot->AddComponent<game::BootstrapScript>()->SetEnabled(false);
  boot->AddComponent<game::SaveListener>();
}

content::LoadResult Session::StartGame() {
  MakeCurrent();
  PrepareLoad();
  // The game as launched: nothing of an earlier start stays.
  engine::SceneManager::UnloadScene(engine::SceneManager::persistentScene());
  content::LoadResult r;
  if (!engine::SceneManager::LoadScene(0)) {
    r.errors.push_back({content::kLogoSceneName, "", "the scene chain has no logo scene"});
    return r;
  }
  scene_ = engine::SceneManager::GetActiveScene();
  levelName_ = scene_ ? scene_->name() : "";
  return r;
}

content::LoadResult Session::Build(const content::LevelData& level) {
  EnsureBootObject();  // a StartGame may have ended without booting
  scene_ = engine::SceneManager::CreateScene(level.name);
  levelName_ = level.name;
  return content::BuildLevel(level, *scene_);
}

content::LoadResult Session::StartLevel(const std::string& level) {
  MakeCurrent();
  PrepareLoad();
  std::string name = level;
  content::LoadResult r;
  if (name.empty()) {
    std::vector<std::string> order;
    r = content::ReadLevelIndex(order);
    if (!r.ok()) return r;
    if (order.empty()) {
      r.errors.push_back({"levels/levels.json", "", "the level index lists no level"});
      return r;
    }
    name = order.front();
  }
  content::LevelData probe;
  // The chain's scene builder only logs; parse first so the caller gets the errors.
  r = content::ParseLevelByName(name, probe);
  if (!r.ok()) return r;
  if (engine::LevelSelect::IndexOf(name) < 0) {
    r.errors.push_back({name, "", "not a level of the play order (levels/levels.json)"});
    return r;
  }
  if (Booted()) {
    engine::LevelSelect::LoadLevel(name);
  } else {
    // Through the boot flow, without the logo and the splash: the saved progress gives the
    // levels' flags, the menu and the level-select screen are there, and `name` is started.
    if (game::BootstrapScript* standIn = game::BootstrapScript::Get())
      engine::DestroyImmediate(&standIn->gameObject());
    engine::LevelSelect::LoadLevel(content::kBootSceneName);
    if (game::BootstrapScript* boot = game::BootstrapScript::Get()) boot->levelNameRequested = name;
    levelName_.clear();
    for (int i = 0; i < kMaxBootFrames && levelName_ != name; ++i) Step();
  }
  scene_ = engine::SceneManager::GetActiveScene();
  levelName_ = scene_ ? scene_->name() : "";
  if (levelName_ != name) r.errors.push_back({name, "", "the boot flow did not reach the level"});
  return r;
}

content::LoadResult Session::StartFile(const std::filesystem::path& file) {
  MakeCurrent();
  PrepareLoad();
  content::LevelData level;
  content::LoadResult r = content::ParseLevelFile(file, level);
  return r.ok() ? Build(level) : r;
}

content::LoadResult Session::StartText(const std::string& text, const std::string& label) {
  MakeCurrent();
  PrepareLoad();
  content::LevelData level;
  content::LoadResult r = content::ParseLevelText(text, label, level);
  return r.ok() ? Build(level) : r;
}

bool Session::IntroOver() const {
  MakeCurrent();
  const game::GameManagerScript* gm = Manager();
  return gm && gm->started() && !gm->IsLevelAnimation;
}

bool Session::WaitUntilPlayable() {
  MakeCurrent();
  for (int i = 0; i < kMaxIntroFrames && !IntroOver(); ++i) Step();
  // The frame that ends the intro runs the first full check; two more let it settle.
  Step(kSettleFrames);
  return IntroOver();
}

int Session::Frame(double realSeconds) {
  MakeCurrent();
  if (paused_) return 0;
  if (realSeconds > 0) {
    pending_ += realSeconds;
    engine::Time::SetDisplayDeltaTime(static_cast<float>(realSeconds));
  }
  int steps = 0;
  while (pending_ >= engine::kFixedStep && steps < kMaxStepsPerFrame) {
    Step();
    pending_ -= engine::kFixedStep;
    ++steps;
  }
  // Behind by more than the steps allowed: drop the rest rather than run ever faster.
  if (pending_ >= engine::kFixedStep) pending_ = 0;
  // A search ahead without a thread of its own goes on a little in every frame shown.
  if (hintSearch_ && steps > 0) {
    hintSearch_->Advance(kHintUnitsPerFrame);
    MakeCurrent();
  }
  return steps;
}

void Session::Step(int frames) {
  MakeCurrent();
  for (int i = 0; i < frames; ++i) StepBy(engine::kFixedStep);
}

void Session::StepBy(float dt) {
  MakeCurrent();
  restKey_.clear();
  // A search's or a move's own steps are not the replay's.
  if (replay_ && !busy_) replay_->BeforeStep(*this);
  engine::Runtime::Step(dt);
  Observe();
  AnswerButton();
}

void Session::WireButtons() {
  game::UIScript* ui = game::UIScript::Get();
  if (!ui) return;
  for (const auto& b : ui->barButtons) {
    auto* button = dynamic_cast<game::ActionButton*>(b.get());
    if (!button) continue;
    const std::string& name = button->gameObject().name();
    if (name == "UndoButton") {
      button->action = [this] { buttonPress_ = ButtonPress::UNDO; };
      button->available = [this] { return CanUndo(); };
    } else if (name == "HintButton") {
      button->action = [this] { buttonPress_ = ButtonPress::HINT; };
    }
  }
  if (ui->restartButton) ui->restartButton->available = [this] { return CanRestart(); };
}

void Session::AnswerButton() {
  const ButtonPress press = buttonPress_;
  buttonPress_ = ButtonPress::NONE;
  if (press == ButtonPress::NONE || busy_) return;
  if (press == ButtonPress::UNDO)
    Undo();
  else
    Hint();
}

const std::string& Session::RestKey() {
  if (restKey_.empty()) restKey_ = StateKey();
  return restKey_;
}

void Session::Observe() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active && active != scene_) {
    // The game moved on to another level: a new one in play.
    scene_ = active;
    WireButtons();
    levelName_ = active->name();
    journal_.clear();
    history_.clear();
    hints_.clear();
    hintSearch_.reset();
    cursor_ = 0;
    actionOpen_ = false;
    sawPlay_ = false;
    finished_ = false;
  }
  // Before its first frame a manager has not begun its intro: not yet in play.
  game::GameManagerScript* gm = Manager();
  if (!gm || !gm->started() || finished_) return;
  if (!gm->IsLevelAnimation) {
    sawPlay_ = true;
  } else if (sawPlay_) {
    finished_ = true;
    ++levelsFinished_;
    // The finishing action belongs to the recording too.
    if (actionOpen_ && !busy_ && !historyPaused_) {
      WriteDownAction();
      SaveRecording();
    }
    actionOpen_ = false;
  }
  if (!finished_) TrackHistory();
}

void Session::TrackHistory() {
  game::GameManagerScript* gm = Manager();
  if (history_.empty()) {
    if (AtRest()) Push(TakeSnapshot());
    return;
  }
  // Moves played through Apply, undo and the search keep the history themselves.
  if (busy_ || historyPaused_) return;
  if (gm->isTileDrag && !actionOpen_) {
    actionOpen_ = true;
    content::ClearHintMarker();
    const game::TouchManager* touch = game::TouchManager::Get();
    const game::TileTouchCollider* pressed = touch ? touch->pressedTileCollider.get() : nullptr;
    recorder_->Begin(pressed ? pressed->TileParent.get() : nullptr);
  }
  if (!actionOpen_) return;
  recorder_->Observe();
  if (!AtRest()) return;
  actionOpen_ = false;
  if (StateKey() == history_[cursor_].key()) return;
  WriteDownAction();
  Push(TakeSnapshot());
}

void Session::Push(Snapshot snapshot) {
  if (!snapshot.valid()) return;
  if (!history_.empty()) history_.resize(cursor_ + 1);  // a new action ends the redo
  history_.push_back(std::move(snapshot));
  cursor_ = history_.size() - 1;
  SearchHintAhead();
}

bool Session::GoTo(size_t index) {
  if (index >= history_.size() || !AtRest() || finished_) return false;
  content::ClearHintMarker();
  ++busy_;
  const bool ok = Restore(history_[index]);
  --busy_;
  if (ok) {
    cursor_ = index;
    SearchHintAhead();
  }
  return ok;
}

bool Session::Undo() {
  return cursor_ > 0 && GoTo(cursor_ - 1);
}

bool Session::Redo() {
  return CanRedo() && GoTo(cursor_ + 1);
}

bool Session::CanRestart() const {
  return !history_.empty() && history_[cursor_].key() != history_[0].key();
}

bool Session::Restart() {
  if (cursor_ == 0) return false;
  const size_t was = cursor_;
  if (!GoTo(0)) return false;
  // Back at the start as a step of its own: undo returns to where the player was.
  cursor_ = was;
  Push(history_[0]);
  return true;
}

void Session::WriteDownAction() {
  bool exact = false;
  const bool clickChanged = recorder_->releasedAsClick() &&
                            ClickableState(StateKey()) != ClickableState(keyBeforeRelease_);
  const MoveList moves = recorder_->Finish(exact, clickChanged);
  if (!exact)
    engine::Log::Warning("an action that pressed no tile changed the board: written down as " +
                         MoveListText(moves));
  journal_.insert(journal_.end(), moves.begin(), moves.end());
}

void Session::StartReplay(MoveList moves) {
  replay_ = std::make_unique<ReplayPlayer>(std::move(moves));
}

std::filesystem::path Session::RecordingPath(const std::string& level) const {
  return dataFolder_ / "recordings" / (level + ".json");
}

void Session::SaveRecording() const {
  if (journal_.empty() || levelName_.empty()) return;
  const nlohmann::json name = levelName_;
  std::string text = "{\n  " + name.dump() + ": [\n";
  for (size_t i = 0; i < journal_.size(); ++i)
    text += "    " + journal_[i].ToString() + (i + 1 < journal_.size() ? ",\n" : "\n");
  text += "  ]\n}\n";
  const std::filesystem::path file = RecordingPath(levelName_);
  if (!world_->platform().WriteFileAtomically(file.parent_path(), file.filename().string(), text))
    engine::Log::Warning("the recording of " + levelName_ + " could not be saved");
}

void Session::PointerDown(float x, float y, bool touch) {
  MakeCurrent();
  engine::Input::SetTouch(touch);
  engine::Input::SetPointerPosition({x, y});
  engine::Input::PressPointer(0);
}

void Session::PointerMove(float x, float y, bool touch) {
  MakeCurrent();
  engine::Input::SetTouch(touch);
  engine::Input::SetPointerPosition({x, y});
}

void Session::PointerUp(float x, float y, bool touch) {
  MakeCurrent();
  // The board as the drag left it: a release that is a click may change it again.
  if (actionOpen_ && !busy_ && !historyPaused_) keyBeforeRelease_ = StateKey();
  engine::Input::SetTouch(touch);
  engine::Input::SetPointerPosition({x, y});
  engine::Input::ReleasePointer(0);
}

void Session::SecondaryDown(float x, float y) {
  MakeCurrent();
  engine::Input::SetTouch(false);
  engine::Input::SetPointerPosition({x, y});
  engine::Input::PressPointer(1);
}

void Session::SecondaryUp(float x, float y) {
  MakeCurrent();
  engine::Input::SetTouch(false);
  engine::Input::SetPointerPosition({x, y});
  engine::Input::ReleasePointer(1);
}

void Session::Scroll(float dx, float dy) {
  MakeCurrent();
  engine::Input::AddScroll({dx, dy});
}

void Session::KeyDown(engine::Key key) {
  MakeCurrent();
  engine::Input::PressKey(key);
  HandleKey(key);
}

void Session::ClearHint() {
  content::ClearHintMarker();
}

Session::HintAnswer Session::Hint(double maxSeconds) {
  HintAnswer answer;
  if (!AtRest() || finished_) {
    answer.message = "a hint waits until the board is at rest";
    return answer;
  }
  const std::string key = StateKey();
  auto known = hints_.find(key);
  if (known == hints_.end()) {
    // On the way of the stored solution its rest is a shortest solution from here.
    if (const Move* next = StoredNextMove()) known = hints_.emplace(key, *next).first;
  }
  if (known == hints_.end() && hintSearch_ && hintSearch_->key() == key) {
    // Searched in slices and not done yet: it has the time the player may wait, and goes on
    // in the frames after if that is not enough.
    const bool done = hintSearch_->Finish(maxSeconds);
    MakeCurrent();
    if (!done) {
      answer.message = "no hint found in time";
      return answer;
    }
    const SolveResult& r = hintSearch_->Wait();
    answer.searchedAhead = true;
    if (r.status == SolveStatus::UNSOLVABLE) {
      answer.unsolvable = true;
      answer.message = "this board can no longer be finished: undo to go back";
      return answer;
    }
    if (r.solved() && !r.solution.empty()) known = hints_.emplace(key, r.solution.front()).first;
  }
  if (known == hints_.end()) {
    SolveLimits limits;
    limits.maxSeconds = maxSeconds;
    ++busy_;
    // Searched in silence: the player sees only the answer.
    const bool muted = engine::AudioManager::IsBusMuted(kSfxBus);
    engine::AudioManager::MuteBus(kSfxBus, true);
    const SolveResult r = Solve(*this, limits);
    answer.boardsSearched = r.statesSeen;
    engine::AudioManager::MuteBus(kSfxBus, muted);
    --busy_;
    if (r.status == SolveStatus::UNSOLVABLE) {
      answer.unsolvable = true;
      answer.message = "this board can no longer be finished: undo to go back";
      return answer;
    }
    if (!r.solved() || r.solution.empty()) {
      answer.message = "no hint found in time";
      return answer;
    }
    known = hints_.emplace(key, r.solution.front()).first;
  }
  answer.found = true;
  answer.move = known->second;
  answer.message = answer.move.ToString();
  std::string error;
  if (game::TileScript* tile = FindMoveTarget(answer.move, error)) {
    const std::optional<engine::Vector3> axis = WorldAxis(answer.move.dir);
    content::ShowHintMarker(*tile, answer.move.kind == Move::Kind::DRAG && axis ? &*axis : nullptr);
  }
  return answer;
}

const Move* Session::StoredNextMove() {
  const MoveList* stored = StoredSolution();
  if (!stored || journal_.size() >= stored->size() ||
      !std::equal(journal_.begin(), journal_.end(), stored->begin()))
    return nullptr;
  return &(*stored)[journal_.size()];
}

void Session::SearchHintAhead() {
  if (!hintsAhead_ || busy_ || historyPaused_ || finished_ || history_.empty()) return;
  // The search starts the level again by its name: the play order's levels only.
  if (!scene_ || scene_->buildIndex() < 0) return;
  const std::string& key = history_[cursor_].key();
  if (hints_.count(key) || StoredNextMove()) return;
  if (hintSearch_ && hintSearch_->key() == key) return;
  // The one before goes first: its world is no longer wanted.
  hintSearch_.reset();
  if (hintsInSlices_)
    hintSearch_ = std::make_unique<HintSearch>(levelName_, content::LevelsFolder(), journal_, key,
                                               HintSearch::kInSlices);
  else
    hintSearch_ = std::make_unique<HintSearch>(levelName_, content::LevelsFolder(), journal_, key);
}

const MoveList* Session::StoredSolution() {
  // Only the play order's levels: a level file of the same name is another level.
  if (!scene_ || scene_->buildIndex() < 0) return nullptr;
  if (!solutions_) {
    auto read = std::make_shared<std::map<std::string, MoveList>>();
    std::string error;
    if (!ReadSolutionsFile(SolutionsFilePath(), *read, error)) read->clear();
    solutions_ = std::move(read);
  }
  auto it = solutions_->find(levelName_);
  return it == solutions_->end() ? nullptr : &it->second;
}

void Session::HandleKey(engine::Key key) {
  using engine::Key;
  // The open menu covers the board: its keys wait until it closes, as its buttons do.
  if (const game::UIScript* ui = game::UIScript::Get(); ui && ui->IsMenuOpened()) return;
  const bool shift = engine::Input::GetKey(Key::SHIFT);
  if (key == Key::Z && !shift) {
    Undo();
  } else if (key == Key::Y || (key == Key::Z && shift)) {
    Redo();
  } else if (key == Key::H) {
    Hint();
  } else if (key == Key::R && engine::Application::platform() == engine::RuntimePlatform::DESKTOP) {
    Restart();
  }
}

void Session::KeyUp(engine::Key key) {
  MakeCurrent();
  engine::Input::ReleaseKey(key);
}

void Session::Resize(int width, int height, float dpi) {
  MakeCurrent();
  engine::Screen::SetSize(width, height, dpi);
}

void Session::FocusChanged(bool focused) {
  MakeCurrent();
  engine::ApplicationEvents::Focus(focused);
}

void Session::SetPaused(bool paused) {
  MakeCurrent();
  if (paused != paused_) engine::ApplicationEvents::Pause(paused);
  paused_ = paused;
  // Time away is not played on return.
  pending_ = 0;
}

void Session::Quit() {
  MakeCurrent();
  engine::ApplicationEvents::Quit();
}

bool Session::Save() {
  MakeCurrent();
  return game::SaveListener::Save();
}

std::string Session::StateKey() const {
  MakeCurrent();
  return BoardKey();
}

Snapshot Session::TakeSnapshot(std::string* error) const {
  MakeCurrent();
  Snapshot s;
  std::string why;
  s.state_ = CaptureBoard(why, restKey_);
  if (!s.state_) {
    if (error) *error = why;
    return s;
  }
  s.journal_ = journal_;
  s.levelsFinished_ = levelsFinished_;
  return s;
}

bool Session::Restore(const Snapshot& snapshot, std::string* error) {
  MakeCurrent();
  std::string why;
  if (!snapshot.valid()) {
    why = "not a snapshot of a level in play";
  } else if (RestoreBoard(*snapshot.state_, why)) {
    restKey_ = snapshot.key();
    // The restored board is in play again, not finished.
    finished_ = false;
    sawPlay_ = true;
    journal_ = snapshot.journal_;
    levelsFinished_ = snapshot.levelsFinished_;
    return true;
  }
  if (error) *error = why;
  return false;
}

game::GameManagerScript* Session::Manager() const {
  MakeCurrent();
  return game::GameManagerScript::Get();
}

bool Session::AtRest() const {
  MakeCurrent();
  // Before its first frame the manager has not begun the level's intro yet.
  const game::GameManagerScript* gm = Manager();
  return gm && gm->started() && !gm->IsLevelAnimation && !content::BoardInMotion(true);
}

bool Session::QuitRequested() const {
  MakeCurrent();
  return engine::Application::quitRequested();
}

bool Session::TakeBackgroundRequest() {
  MakeCurrent();
  if (!engine::Application::moveTaskToBackRequested()) return false;
  // A quit asked for in the same frame stays asked for.
  if (!engine::Application::quitRequested()) engine::Application::ClearRequests();
  return true;
}

int Session::TargetFrameRate() const {
  MakeCurrent();
  return engine::Application::targetFrameRate();
}

engine::Vector2 Session::WorldToViewport(engine::Vector3 world) const {
  MakeCurrent();
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {0.5f, 0.5f};
  return cam->WorldToViewportPoint(world).xy();
}

engine::Vector2 Session::ViewportToPixels(engine::Vector2 viewport) const {
  MakeCurrent();
  engine::Camera* cam = engine::Camera::main();
  if (!cam)
    return {viewport.x * static_cast<float>(engine::Screen::width()),
            viewport.y * static_cast<float>(engine::Screen::height())};
  return cam->ViewportToScreenPoint({viewport.x, viewport.y, 0}).xy();
}

bool Open(Session& session, const Opening& opening, std::string& error) {
  MoveList moves;
  if (!opening.moves.empty() && !ReadMoveListFile(opening.moves, moves, error)) return false;
  std::string level = opening.level;
  MoveList replay;
  if (!opening.replay.empty()) {
    std::map<std::string, Solution> recorded;
    if (!ReadSolutionsFile(opening.replay, recorded, error)) return false;
    auto it = level.empty() && recorded.size() == 1 ? recorded.begin() : recorded.find(level);
    if (it == recorded.end()) {
      error = opening.replay.string() + ": " +
              (level.empty()
                   ? "holds " + std::to_string(recorded.size()) + " levels: name the one to play"
                   : "has no level \"" + level + "\"");
      return false;
    }
    level = it->first;
    replay = it->second;
  }
  const content::LoadResult loaded = !opening.file.empty() ? session.StartFile(opening.file)
                                     : !level.empty()      ? session.StartLevel(level)
                                                           : session.StartGame();
  if (!loaded.ok()) {
    error = loaded.Message();
    return false;
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    std::string why;
    if (!session.Apply(moves[i], &why)) {
      error = "move " + std::to_string(i + 1) + " " + moves[i].ToString() + ": " + why;
      return false;
    }
  }
  if (!opening.replay.empty()) session.StartReplay(std::move(replay));
  return true;
}

std::string Session::StateSummary() const {
  MakeCurrent();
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
  const auto places = engine::GameObject::FindObjectsOfType<game::MovePlaceTile>();
  for (game::MovePlaceTile* p : places) occupied += p->isTileOnPlace ? 1 : 0;
  out << "places: " << places.size() << ", occupied " << occupied << "\n";
  for (game::TileGroupScript* g : engine::GameObject::FindObjectsOfType<game::TileGroupScript>()) {
    out << "group " << g->gameObject().name() << ": tiles=" << g->Tiles.size()
        << " singlePlane=" << g->isOnSinglePlane << "\n";
    for (const auto& ref : g->Tiles) {
      game::TileScript* t = ref.get();
      if (!t) continue;
      game::IFeature* f = t->featureInterface.get();
      out << "  tile " << t->gameObject().name() << " at " << Fmt(t->transform().position()) << " "
          << NameOf(t->tileMovingType, content::kTileMovingTypeNames) << " "
          << content::FeatureTypeName(t->featureType) << " facing "
          << NameOf(t->facingDirection, content::kDirectionNames) << " ok=" << (f && f->IsOk())
          << " conflict=" << (f && f->IsConflict()) << "\n";
    }
  }
  out << "satisfied=" << gm->AreAllTilesSatisfied() << " finished=" << finished_ << "\n";
  return out.str();
}

}  // namespace session
