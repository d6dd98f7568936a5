// The one way to run the game. A session owns one engine world and one level in it: the
// window, the offscreen screenshots, the headless runner, the verifier and its search, the
// benchmarks and the tests all drive a session, never a set-up of their own.
//
//   session::SessionOptions options;            // phone-sized, seed 1, saves in a scratch folder
//   session::Session game(options);
//   if (content::LoadResult r = game.StartLevel("4x"); !r.ok()) return fail(r.Message());
//   game.WaitUntilPlayable();
//   session::Snapshot before = game.TakeSnapshot();
//   game.Apply(session::Move::Drag("Stopper", "+z"));  // through the real input path
//   game.Restore(before);                               // the board as it was, cheaply
//
// Front ends feed the pointer in pixels (origin bottom left), keys, size and focus changes,
// and call Frame with the real time that passed; the session steps the game at a fixed 1/60 s.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/LevelLoader.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "session/Move.h"

namespace engine {
class Platform;
class Scene;
class World;
}  // namespace engine
namespace game {
class GameManagerScript;
}

namespace session {

struct BoardState;
class ActionRecorder;
class ReplayPlayer;
class HintSearch;

// How a move is played: frame by frame as a player sees it, or with every animation and wait
// of the move completed at once (the same end state, for the solver, hints and undo checks).
enum class Pace { PLAYED, INSTANT };

struct SessionOptions {
  uint64_t seed = 1;
  // The drawable size in pixels.
  int width = 1080, height = 1920;
  float dpi = 96;
  engine::RuntimePlatform platform = engine::RuntimePlatform::HEADLESS;
  int antiAliasing = 0;
  // Where saves go. Empty: a scratch folder of this session's own, removed with it; a run
  // touches the player's saves only when told their folder (PlayerDataFolder).
  std::filesystem::path dataFolder;
  // Files, clock, log and native services (engine/Platform.h), and the levels folder. Unset:
  // those of the world current where the session is made.
  std::shared_ptr<engine::Platform> services;
  std::filesystem::path levelsFolder;
  // After every action, the next hint is searched in a thread of its own (HintSearch), so
  // that asking for it answers at once; the window does, tests choose.
  bool hintsAhead = false;
  // That search without a thread: a few of its moves in every frame shown (Frame). The
  // browser's build, which has no threads, always searches so.
  bool hintsInSlices = false;
};

// The whole playable state of a level at one moment, and the journal that led to it, for
// Session::Restore. Cheap to copy.
class Snapshot {
 public:
  bool valid() const { return static_cast<bool>(state_); }
  // The state key of the board when it was taken.
  const std::string& key() const;
  const MoveList& journal() const { return journal_; }

 private:
  friend class Session;
  std::shared_ptr<const BoardState> state_;
  MoveList journal_;
  int levelsFinished_ = 0;
};

// A session owns an engine world of its own. Its world is this thread's current world from
// the session's making on, and again whenever one of its calls runs, so that code between the
// calls (tests, tools) reads the session's game; when the session goes, the session made last
// before it on this thread is current again.
class Session {
 public:
  explicit Session(const SessionOptions& options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Makes this session's world the thread's current one; every call does it first.
  void MakeCurrent() const;

  // The folder the player's own progress is saved in.
  static std::filesystem::path PlayerDataFolder();
  // The folder this session saves to.
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // The game as launched: the logo, the splash, the boot and the player's level.
  content::LoadResult StartGame();
  // A level of the play order by name (empty: the first one), through the boot flow without
  // the logo and the splash, so progress, the menu and the level-select screen are there; a
  // level file anywhere; a level given as text. Each replaces the level before.
  content::LoadResult StartLevel(const std::string& name = "");
  content::LoadResult StartFile(const std::filesystem::path& file);
  content::LoadResult StartText(const std::string& text, const std::string& label = "inline.json");
  // Steps until the level's intro is over and its first check has run; false if it never is.
  bool WaitUntilPlayable();
  // The level's intro has ended (the frame that ends it runs the first check, and
  // kSettleFrames more let it settle). The logo, the splash and the intro of any level are
  // over well within kMaxIntroFrames (20 s).
  bool IntroOver() const;
  static constexpr int kSettleFrames = 2;
  static constexpr int kMaxIntroFrames = 1200;

  // Real time that passed, in seconds: the game steps at a fixed 1/60 s for it, at most a few
  // steps per call so that a stall does not snowball. Returns the steps taken. Nothing steps
  // while paused.
  int Frame(double realSeconds);
  // Fixed steps of 1/60 s, for tools and tests.
  void Step(int frames = 1);

  // Input for the coming step. Pixels of the drawable, origin bottom left; `touch` when the
  // pointer is a finger.
  void PointerDown(float x, float y, bool touch = false);
  void PointerMove(float x, float y, bool touch = false);
  void PointerUp(float x, float y, bool touch = false);
  void SecondaryDown(float x, float y);
  void SecondaryUp(float x, float y);
  void Scroll(float dx, float dy);
  void KeyDown(engine::Key key);
  void KeyUp(engine::Key key);
  // The back key pressed and let go at once (a phone's back button, a browser's back): both
  // show in the coming step, so the next back is heard too.
  void Back() {
    KeyDown(engine::Key::ESCAPE);
    KeyUp(engine::Key::ESCAPE);
  }
  void Resize(int width, int height, float dpi = 96);
  // What the system tells the game: the game's save listener saves on each. Pausing (the
  // app sent to the background) also stops time.
  void FocusChanged(bool focused);
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // The game is closing.
  void Quit();
  // Writes both preference stores; false (and a log line) when one could not be written.
  bool Save();

  // One move through the real input path: presses, drags and releases in viewport points,
  // fixed steps, until the move has ended and nothing moves. False and `error` when it cannot
  // be played as written or changes nothing. Played moves go to the journal.
  bool Apply(const Move& move, std::string* error = nullptr, Pace pace = Pace::PLAYED);
  // The same for a move's text, a line of the solutions file.
  bool Apply(const std::string& moveText, std::string* error = nullptr, Pace pace = Pace::PLAYED);
  // Where a finger presses for `move` on the board as it is now and where its drag ends, in
  // viewport points (a click ends where it pressed), as Apply plays it. False and `error` when
  // the move has no target or direction here.
  bool MoveGesture(const Move& move, engine::Vector2& from, engine::Vector2& to,
                   std::string* error = nullptr) const;
  // The moves played on the current level, in order, the player's own actions written down
  // as moves (the finishing one too); as text, a list the solutions file format reads. A
  // finished level's journal is also saved as a recording, RecordingPath.
  const MoveList& Journal() const { return journal_; }
  std::string JournalText() const { return MoveListText(journal_); }
  // Plays `moves` (a recording) from the next step on at a pace a watcher follows, one
  // pointer event a step (ReplayPlayer); the replay is done once every move has been played
  // or one could not be.
  void StartReplay(MoveList moves);
  const ReplayPlayer* replay() const { return replay_.get(); }
  // Where a finished level's recording goes, in the solutions file's format
  // ({"<level>": [move, ...]}): the data folder's "recordings" folder.
  std::filesystem::path RecordingPath(const std::string& level) const;

  // The undo chain: a snapshot of the board before the first action and after every action
  // completed since, whether played through Apply or by the player's pointer. Undo goes back
  // one action (to the level's start at most), redo forward again until a new action; Restart
  // goes back to the start as one more step that undo takes back. False when there is nothing
  // to go back or forward to, or while an action is open or something moves.
  bool Undo();
  bool Redo();
  bool Restart();
  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < history_.size(); }
  // Whether the board differs from the level's start: a restart would take something back.
  bool CanRestart() const;
  // While one lives, moves and restores leave the undo chain alone (a search's many moves).
  class HistoryPause {
   public:
    explicit HistoryPause(Session& s) : s_(s), was_(s.historyPaused_) { s.historyPaused_ = true; }
    ~HistoryPause() { s_.historyPaused_ = was_; }
    HistoryPause(const HistoryPause&) = delete;
    HistoryPause& operator=(const HistoryPause&) = delete;

   private:
    Session& s_;
    bool was_;
  };

  // The hint: the first action of a shortest solution from the board shown now, shown on the
  // board (the tile glows, an arrow shows the drag or a ring the click) until the player acts.
  // When no solution exists from here, `message` says so and undo is the way back.
  struct HintAnswer {
    bool found = false;
    bool unsolvable = false;  // the board can no longer be finished
    Move move;
    std::string message;
    // Boards the search looked at: none on the way of the level's stored solution (a shortest
    // one, from the levels folder's solutions file) nor on a board asked about before.
    int boardsSearched = 0;
    // Answered by the search begun when the board was reached (SessionOptions::hintsAhead).
    bool searchedAhead = false;
  };
  // A hint answers within `maxSeconds`; a board it cannot solve in time gets no hint rather
  // than a wait.
  static constexpr double kHintSeconds = 0.8;
  // The moves a search ahead in slices plays each frame shown: a few milliseconds.
  static constexpr int kHintUnitsPerFrame = 4;
  HintAnswer Hint(double maxSeconds = kHintSeconds);
  // Kept per board: asking again, or on a board a hint's solution passes, answers at once;
  // while the journal follows the stored solution, its next move is the answer at once.
  void ClearHint();

  // A canonical text of the playable state: equal boards give equal keys, whatever the order
  // their objects were made in.
  std::string StateKey() const;
  // The same key, kept from the last move or restore while nothing has stepped since (the
  // solver asks for it after every move). Game objects changed by hand meanwhile are not seen.
  const std::string& RestKey();
  // Valid only on a level in play; `error` says why not.
  Snapshot TakeSnapshot(std::string* error = nullptr) const;
  // Puts the board back as it was when `snapshot` was taken (on the same loaded level), runs
  // the full check and leaves it at rest; the journal goes back to the snapshot's. False and
  // `error` when it cannot.
  bool Restore(const Snapshot& snapshot, std::string* error = nullptr);

  // The game's state.
  game::GameManagerScript* Manager() const;
  // The scene the game is in now (it follows the game to the next level) and its name.
  engine::Scene* scene() const { return scene_; }
  const std::string& levelName() const { return levelName_; }
  // Nothing on the board moves, no action is open and the level is not animating.
  bool AtRest() const;
  // The level in play passed its finish test (seen as the manager leaving play for its out
  // animation); false again once the game has moved on to the next level.
  bool Finished() const { return finished_; }
  // Levels finished since the last Start.
  int levelsFinished() const { return levelsFinished_; }
  bool QuitRequested() const;
  // The game asked to go to the background (a phone's back key on the level select); true
  // once per request.
  bool TakeBackgroundRequest();
  // The frame rate the game asks for; -1: as fast as the display allows.
  int TargetFrameRate() const;
  // A readable summary: level, manager flags, groups with their tiles and features, places.
  std::string StateSummary() const;

  // Camera conversions: world to viewport (0..1, origin bottom left) and viewport to pixels.
  engine::Vector2 WorldToViewport(engine::Vector3 world) const;
  engine::Vector2 ViewportToPixels(engine::Vector2 viewport) const;

 private:
  class MovePlayer;
  void PrepareLoad();
  // The boot flow has run (its boot object is the real one, not a level file's stand-in).
  bool Booted() const;
  void EnsureBootObject();
  // A parsed level into a scene of its own, outside the play order.
  content::LoadResult Build(const content::LevelData& level);
  // One step of `dt` seconds (instant moves take long ones).
  void StepBy(float dt);
  // After each step: follow scene changes, latch the finish.
  void Observe();
  // The board once the level is in play, and after every completed action.
  void TrackHistory();
  void Push(Snapshot snapshot);
  bool GoTo(size_t index);
  // The player's action that just ended, written down from what it did: its moves onto the
  // journal.
  void WriteDownAction();
  // The journal of a finished level into the data folder's recordings.
  void SaveRecording() const;
  void HandleKey(engine::Key key);
  // The undo and hint buttons beside the menu button ask the session; they are answered
  // after the step that took the press, not inside it.
  void WireButtons();
  void AnswerButton();

  std::unique_ptr<engine::World> world_;
  std::filesystem::path dataFolder_;
  bool scratchData_ = false;
  double pending_ = 0;  // real time not yet stepped
  bool paused_ = false;
  engine::Scene* scene_ = nullptr;
  bool sawPlay_ = false;
  bool finished_ = false;
  int levelsFinished_ = 0;
  std::string levelName_;
  MoveList journal_;
  std::string restKey_;  // empty: not known
  std::vector<Snapshot> history_;
  size_t cursor_ = 0;
  // Inside Apply, an undo or a recognition: the history is kept by them, not by observing.
  int busy_ = 0;
  bool historyPaused_ = false;
  // Board key -> the hint's move from it.
  std::unordered_map<std::string, Move> hints_;
  // The levels folder's stored solutions, read on the first hint.
  std::shared_ptr<const std::map<std::string, MoveList>> solutions_;
  const MoveList* StoredSolution();
  // The stored solution's next move while the journal follows it, or none.
  const Move* StoredNextMove();
  void SearchHintAhead();
  bool hintsAhead_ = false;
  std::unique_ptr<HintSearch> hintSearch_;
  bool hintsInSlices_ = false;
  bool actionOpen_ = false;
  enum class ButtonPress { NONE, UNDO, HINT };
  ButtonPress buttonPress_ = ButtonPress::NONE;
  std::unique_ptr<ActionRecorder> recorder_;
  std::string keyBeforeRelease_;          // StateKey() when the open action's pointer went up
  std::unique_ptr<ReplayPlayer> replay_;  // the player's open action, move by move
};

// What a front end or a tool opens: a level of the play order or a level file, and moves to
// play once it is in play.
struct Opening {
  std::string level;            // empty, and no file: the game from its logo
  std::filesystem::path file;   // a level file anywhere instead
  std::filesystem::path moves;  // a list of moves in the solutions format
  // A recording in the solutions file's format, played at a watcher's pace once the level is
  // in play (Session::StartReplay); its level is `level`, or the recording's only one.
  std::filesystem::path replay;
};

// Starts the opening's level on `session`, plays its moves and starts its replay. False and
// `error` when the level, the moves file, the recording or a move fails.
bool Open(Session& session, const Opening& opening, std::string& error);

}  // namespace session
