// The undo chain: undo, redo and restart through the session and its keys, after moves played
// through Apply and after a player's own drags, which the journal writes down as moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/BoardCheck.h"
#include "content/HintMarker.h"
#include "engine/Deform.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/UIButtonScript.h"
#include "game/flow/UIScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"
#include "session/PlayHarness.h"
#include "session/Session.h"
#include "tests/TestData.h"

namespace {

using session::Move;
using session::Session;

void StartPlayable(Session& s, const std::string& level) {
  const content::LoadResult r = s.StartLevel(level);
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_TRUE(s.WaitUntilPlayable());
}

void ExpectBoardConsistent() {
  for (const std::string& broken : content::CheckBoard()) ADD_FAILURE() << broken;
}

// A roll over an edge (8x), an ice slide (4x) and a rotator's turns (5x): each undone gives the
// board before it, redone the board after, and the start is as far back as undo goes.
TEST(SessionUndo, UndoAndRedoWalkTheBoardsOfARollAnIceSlideAndATurn) {
  struct Case {
    const char* level;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"8x", {Move::Drag("Climber", "+y", 2)}},
      {"4x", {Move::Drag("Slider", "+x"), Move::Drag("Stopper", "+z")}},
      {"5x", {Move::Drag("Square", "-z", 2), Move::Click("Turner")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Session s;
    StartPlayable(s, c.level);
    std::vector<std::string> keys{s.StateKey()};
    std::string error;
    for (const Move& m : c.moves) {
      ASSERT_TRUE(s.Apply(m, &error)) << error;
      keys.push_back(s.StateKey());
    }
    for (size_t i = keys.size() - 1; i > 0; --i) {
      ASSERT_TRUE(s.Undo());
      EXPECT_EQ(s.StateKey(), keys[i - 1]);
      EXPECT_EQ(s.Journal().size(), i - 1);
      ExpectBoardConsistent();
    }
    EXPECT_FALSE(s.Undo()) << "past the start";
    EXPECT_EQ(s.StateKey(), keys[0]);
    for (size_t i = 1; i < keys.size(); ++i) {
      ASSERT_TRUE(s.Redo());
      EXPECT_EQ(s.StateKey(), keys[i]);
    }
    EXPECT_FALSE(s.Redo());
    // The board undone to still plays: the solution from there finishes the level.
    ASSERT_TRUE(s.Undo());
    ASSERT_TRUE(s.Apply(c.moves.back(), &error)) << error;
    EXPECT_EQ(s.StateKey(), keys.back());
  }
}

TEST(SessionUndo, ANewActionEndsTheRedoAndRestartIsAStepUndoTakesBack) {
  Session s;
  StartPlayable(s, "4x");
  const std::string start = s.StateKey();
  ASSERT_TRUE(s.Apply(Move::Drag("Stopper", "+z")));
  ASSERT_TRUE(s.Undo());
  ASSERT_TRUE(s.Apply(Move::Drag("Slider", "+x")));
  EXPECT_FALSE(s.Redo());
  const std::string played = s.StateKey();
  ASSERT_TRUE(s.Restart());
  EXPECT_EQ(s.StateKey(), start);
  EXPECT_TRUE(s.Journal().empty());
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(s.StateKey(), played);
}

// The keys of a desktop: Z and Ctrl+Z undo, Ctrl+Shift+Z and Y redo, R restarts.
TEST(SessionUndo, KeysUndoRedoAndRestart) {
  session::SessionOptions options;
  options.platform = engine::RuntimePlatform::DESKTOP;
  Session s(options);
  StartPlayable(s, "4x");
  const std::string start = s.StateKey();
  ASSERT_TRUE(s.Apply(Move::Drag("Stopper", "+z")));
  const std::string moved = s.StateKey();
  auto press = [&](std::vector<engine::Key> keys) {
    for (engine::Key k : keys) s.KeyDown(k);
    s.Step();
    for (engine::Key k : keys) s.KeyUp(k);
    s.Step();
  };
  using engine::Key;
  press({Key::Z});
  EXPECT_EQ(s.StateKey(), start);
  press({Key::Y});
  EXPECT_EQ(s.StateKey(), moved);
  press({Key::CTRL, Key::Z});
  EXPECT_EQ(s.StateKey(), start);
  press({Key::CTRL, Key::SHIFT, Key::Z});
  EXPECT_EQ(s.StateKey(), moved);
  press({Key::R});
  EXPECT_EQ(s.StateKey(), start);
}

// A player's drags, by the pointer: each lands in the journal as a move that plays it again,
// and undo takes it back like any other.
TEST(SessionUndo, APlayersDragsAreJournalledAsMovesAndUndone) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevel("4x").ok());
  ASSERT_TRUE(play.session().WaitUntilPlayable());
  Session& s = play.session();
  const std::string start = s.StateKey();
  play.DragTile(play.GroupNamed("Stopper")->Tiles[0].get(), {0, 0, 1.2f}, 12);
  play.Step(60);
  const std::string after = s.StateKey();
  ASSERT_NE(after, start);
  ASSERT_EQ(s.Journal().size(), 1u);
  EXPECT_EQ(s.Journal()[0].ToString(), Move::Drag("Stopper", "+z").ToString());
  EXPECT_EQ(s.StateKey(), after) << "writing the move down leaves the board as played";
  ExpectBoardConsistent();
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(s.StateKey(), start);
  EXPECT_TRUE(s.Journal().empty());
}

// What the player sees of a drag and a character's grip, frame by frame: the moved tile's
// stretch and the character's swell, each written down by the undo chain (`record`) or not.
struct SoftBodyRun {
  std::vector<float> frames;
  session::MoveList journal;
};

SoftBodyRun PlayDragAndGrip(bool record, bool undoAfter) {
  session::PlayHarness play;
  // A fast device in high quality: every tile keeps its soft body.
  engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
  prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MIN, 60);
  prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MAX, 60);
  prefs.SetInt(game::PrefsConfig::BATTERY_SAVE_STATE, 0);
  SoftBodyRun run;
  EXPECT_TRUE(play.LoadLevelFile(tests::DataPath("/levels/undo_soft.json")).ok());
  if (!play.WaitUntilPlayable()) {
    ADD_FAILURE() << "never playable";
    return run;
  }
  Session& s = play.session();
  std::optional<Session::HistoryPause> pause;
  if (!record) pause.emplace(s);
  const std::string start = s.StateKey();
  game::TileTwistTest* single = play.GroupNamed("Single")->Tiles[0]->tileTwistTest.get();
  game::TileTwistTest* hero = play.GroupNamed("Hero")->Tiles[0]->tileTwistTest.get();
  if (!single || !single->stretch || !hero || !hero->melt) {
    ADD_FAILURE() << "no soft bodies";
    return run;
  }
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      play.Step();
      run.frames.push_back(single->stretch->amount);
      run.frames.push_back(hero->melt->amount);
    }
  };
  play.DragTile(play.GroupNamed("Single")->Tiles[0].get(), {1.4f, 0, 0}, 10);
  watch(50);
  play.ClickTile(play.GroupNamed("Hero")->Tiles[0].get());
  watch(30);
  run.journal = s.Journal();
  ExpectBoardConsistent();
  if (undoAfter && record) {
    const std::string end = s.StateKey();
    EXPECT_TRUE(s.Undo());
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.StateKey(), start);
    ExpectBoardConsistent();
    EXPECT_TRUE(s.Redo());
    EXPECT_TRUE(s.Redo());
    EXPECT_EQ(s.StateKey(), end);
    ExpectBoardConsistent();
  }
  return run;
}

// Writing a player's action down leaves its animations running: the stretch of a drag and a
// character's swell play frame for frame as they do with no undo chain, and undo still gives
// back the exact boards.
TEST(SessionUndo, WritingAPlayersActionDownLeavesItsAnimationsRunning) {
  const SoftBodyRun unrecorded = PlayDragAndGrip(false, false);
  const SoftBodyRun recorded = PlayDragAndGrip(true, true);
  EXPECT_TRUE(unrecorded.journal.empty());
  const session::MoveList expected{Move::Drag("Single", "+x"), Move::Click("Hero")};
  EXPECT_EQ(recorded.journal, expected) << session::MoveListText(recorded.journal);
  ASSERT_EQ(recorded.frames.size(), unrecorded.frames.size());
  for (size_t i = 0; i < recorded.frames.size(); ++i)
    ASSERT_EQ(recorded.frames[i], unrecorded.frames[i])
        << (i % 2 ? "swell" : "stretch") << " at frame " << i / 2;
  // The animations did run: something to compare.
  EXPECT_GT(*std::max_element(recorded.frames.begin(), recorded.frames.end()), 0.05f);
}

// The undo and hint buttons beside the menu button, pressed as a player would on a phone held
// upright: undo takes the last action back, the hint shows on the board, and neither press
// reaches the board as an action.
TEST(SessionUndo, TheButtonsBesideTheMenuButtonUndoAndHint) {
  session::SessionOptions options;
  options.width = 720;
  options.height = 1280;
  Session s(options);
  StartPlayable(s, "4x");
  const std::string start = s.StateKey();
  ASSERT_TRUE(s.Apply(Move::Drag("Stopper", "+z")));
  s.Step(30);  // the buttons have faded in
  auto press = [&](const std::string& name) {
    const engine::Image* hit = nullptr;
    for (const auto& b : game::UIScript::Get()->barButtons)
      if (b && b->gameObject().name() == name) hit = b->GetComponent<engine::Image>();
    ASSERT_NE(hit, nullptr) << name;
    float x, y, w, h;
    hit->ScreenRect(x, y, w, h);
    // A thumb's width on the phone, wholly on the screen.
    EXPECT_GE(std::min(w, h), 72.0f) << name;
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 720 && y + h <= 1280) << name;
    s.PointerDown(x + w / 2, y + h / 2, true);
    s.Step();
    s.PointerUp(x + w / 2, y + h / 2, true);
    s.Step(10);
  };
  press("UndoButton");
  EXPECT_EQ(s.StateKey(), start);
  EXPECT_TRUE(s.Journal().empty());
  EXPECT_TRUE(s.CanRedo());
  press("HintButton");
  EXPECT_TRUE(content::HintMarkerShown());
  EXPECT_EQ(s.StateKey(), start) << "asking for a hint plays nothing";
  EXPECT_TRUE(s.CanRedo()) << "nor does it end the redo";
  ExpectBoardConsistent();
}

}  // namespace
