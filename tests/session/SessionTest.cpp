// The session: moves as text played through the real input path, the state key, snapshots and
// restores, the journal, the frame clock and where a session saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/BoardCheck.h"
#include "content/SceneChain.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "game/core/GameManagerScript.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/LevelVerifier.h"
#include "session/Session.h"
#include "session/Targets.h"
#include "tests/TestData.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using session::Move;
using session::Session;

struct Shipped {
  std::string level;
  session::Solution solution;
};

std::vector<Shipped> ShippedLevels() {
  std::vector<std::string> names;
  const content::LoadResult index = content::ReadLevelIndex(names);
  EXPECT_TRUE(index.ok()) << index.Message();
  std::map<std::string, session::Solution> solutions;
  std::string error;
  EXPECT_TRUE(session::ReadSolutionsFile(session::SolutionsFilePath(), solutions, error)) << error;
  std::vector<Shipped> out;
  for (const std::string& name : names) out.push_back({name, solutions[name]});
  return out;
}

void StartPlayable(Session& s, const std::string& level) {
  const content::LoadResult r = s.StartLevel(level);
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_TRUE(s.WaitUntilPlayable());
}

void ExpectBoardConsistent() {
  for (const std::string& broken : content::CheckBoard()) ADD_FAILURE() << broken;
}

// The same move as a finger would make it, with timings of its own: pressed on the tile's
// centre, dragged straight to the cells' end in 20 frames, held a second, released, a second
// to settle. Nothing here goes through Session::Apply.
void PlayByPointer(Session& s, const Move& m) {
  std::string error;
  game::TileScript* tile = session::FindMoveTarget(m, error);
  ASSERT_NE(tile, nullptr) << error;
  const Vector3 start = tile->transform().position();
  const auto pixels = [&](Vector3 world) { return s.ViewportToPixels(s.WorldToViewport(world)); };
  const Vector2 from = pixels(start);
  s.PointerDown(from.x, from.y);
  s.Step();
  Vector2 to = from;
  if (m.kind == Move::Kind::DRAG) {
    std::optional<Vector3> axis = session::WorldAxis(m.dir);
    ASSERT_TRUE(axis.has_value()) << "the shipped solutions drag along world axes";
    to = pixels(start + *axis * (static_cast<float>(m.cells) + 0.2f));
    s.PointerMove(from.x, from.y);
    s.Step();
    for (int i = 1; i <= 20; ++i) {
      const Vector2 p = from + (to - from) * (static_cast<float>(i) / 20.0f);
      s.PointerMove(p.x, p.y);
      s.Step();
    }
    s.Step(60);
  }
  s.PointerUp(to.x, to.y);
  s.Step(60);
}

TEST(MoveText, PrintsAndReadsBackTheSolutionsFileLines) {
  const char* lines[] = {
      R"({"drag": "Slider", "dir": "+x"})",
      R"({"drag": "Slider", "tile": 1, "dir": "up-left", "cells": 3})",
      R"({"drag": [2, 0], "board": "Top", "dir": "-z", "cells": 2})",
      R"({"drag": [1, 4], "dir": "down"})",
      R"({"click": "Turner"})",
      R"({"click": "Turner", "tile": 2})",
      R"({"click": [0, 1], "board": "Side"})",
  };
  session::MoveList all;
  for (const char* line : lines) {
    Move m;
    std::string error;
    ASSERT_TRUE(Move::Parse(line, m, error)) << line << ": " << error;
    EXPECT_EQ(m.ToString(), line);
    all.push_back(m);
  }
  // A note is for the reader; it does not come back.
  Move noted;
  std::string error;
  ASSERT_TRUE(Move::Parse(R"({"click": "Turner", "note": "twice"})", noted, error)) << error;
  EXPECT_EQ(noted, Move::Click("Turner"));
  // A list reads back the same moves.
  session::MoveList again;
  ASSERT_TRUE(session::ParseMoveList(session::MoveListText(all), again, error)) << error;
  EXPECT_EQ(again, all);
}

TEST(MoveText, BadMovesSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[1]", "a move is an object"},
      {R"({"drag": "A"})", "a drag needs \"dir\""},
      {R"({"drag": "A", "dir": "+w"})", "\"dir\" is one of"},
      {R"({"drag": "A", "click": "B"})", "either \"drag\" or \"click\""},
      {R"({"click": "A", "dir": "+x"})", "unknown field \"dir\""},
      {R"({"drag": "A", "dir": "+x", "cells": 33})", "\"cells\" is a whole number"},
      {R"({"drag": [1], "dir": "+x"})", "a group name or a cell"},
      {R"({"drag": "A", "board": "Top", "dir": "+x"})", "\"board\" goes with a cell"},
      {R"({"drag": [0, 0], "tile": 1, "dir": "+x"})", "\"tile\" goes with a group name"},
      {R"({"drag": "A", "dir": "+x")", "malformed JSON"},
  };
  for (const Case& c : cases) {
    Move m;
    std::string error;
    EXPECT_FALSE(Move::Parse(c.text, m, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  session::MoveList list;
  std::string error;
  EXPECT_FALSE(session::ParseMoveList(R"([{"click": "A"}, {"click": 3}])", list, error));
  EXPECT_NE(error.find("move 2: "), std::string::npos) << error;
}

// The keys after every move as text, then the same moves made by the pointer on a fresh start.
TEST(SessionMoves, TextMovesAndThePointerReachTheSameBoardOnEveryShippedLevel) {
  for (const Shipped& level : ShippedLevels()) {
    SCOPED_TRACE(level.level);
    std::vector<std::string> byText;
    {
      Session s;
      StartPlayable(s, level.level);
      byText.push_back(s.StateKey());
      for (const Move& m : level.solution) {
        std::string error;
        ASSERT_TRUE(s.Apply(m, &error)) << m.ToString() << ": " << error;
        byText.push_back(s.StateKey());
      }
      EXPECT_TRUE(s.Finished());
      EXPECT_EQ(s.Journal(), level.solution);
    }
    Session s;
    StartPlayable(s, level.level);
    EXPECT_EQ(s.StateKey(), byText[0]);
    for (size_t i = 0; i < level.solution.size(); ++i) {
      SCOPED_TRACE(level.solution[i].ToString());
      PlayByPointer(s, level.solution[i]);
      ASSERT_EQ(s.StateKey(), byText[i + 1]);
    }
    EXPECT_TRUE(s.Finished());
    // The player's own actions are written down as moves, the finishing one too, and the
    // recording plays the same boards again.
    ASSERT_EQ(s.Journal().size(), level.solution.size()) << s.JournalText();
    EXPECT_EQ(s.Journal(), level.solution) << s.JournalText();
    const session::MoveList recorded = s.Journal();
    Session again;
    StartPlayable(again, level.level);
    for (size_t i = 0; i < recorded.size(); ++i) {
      std::string error;
      ASSERT_TRUE(again.Apply(recorded[i], &error)) << recorded[i].ToString() << ": " << error;
      EXPECT_EQ(again.StateKey(), byText[i + 1]) << recorded[i].ToString();
    }
    EXPECT_TRUE(again.Finished());
  }
}

TEST(SessionMoves, MovesAsTextGoToTheJournalWhichReadsBackAsText) {
  Session s;
  StartPlayable(s, "4x");
  std::string error;
  ASSERT_TRUE(s.Apply(R"({"drag": "Stopper", "dir": "+z", "note": "first"})", &error)) << error;
  const std::string key = s.StateKey();
  EXPECT_FALSE(s.Apply(R"({"drag": "Slider"})", &error));
  EXPECT_NE(error.find("a drag needs \"dir\""), std::string::npos) << error;
  EXPECT_FALSE(s.Apply(R"({"drag": "Slider", "dir": "-x"})", &error));
  EXPECT_EQ(error, "nothing moved");
  EXPECT_EQ(s.StateKey(), key) << "refused moves play nothing";
  ASSERT_TRUE(s.Apply(Move::Drag("Slider", "+x"), &error)) << error;
  EXPECT_TRUE(s.Finished());

  const session::MoveList expected{Move::Drag("Stopper", "+z"), Move::Drag("Slider", "+x")};
  EXPECT_EQ(s.Journal(), expected);
  session::MoveList read;
  ASSERT_TRUE(session::ParseMoveList(s.JournalText(), read, error)) << error;
  EXPECT_EQ(read, expected);
}

TEST(SessionMoves, TheStateKeyDoesNotDependOnTheOrderObjectsWereMadeIn) {
  const std::string one = R"({"name": "order", "boards": [{"name": "B", "places": ["...."]}],
    "groups": [
      {"name": "A", "tiles": [{"cell": [0, 0], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]},
      {"name": "C", "tiles": [{"cell": [1, 0], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]},
      {"name": "D", "tiles": [{"cell": [3, 0]}]}]})";
  const std::string other = R"({"name": "order", "boards": [{"name": "B", "places": ["...."]}],
    "groups": [
      {"name": "D", "tiles": [{"cell": [3, 0]}]},
      {"name": "C", "tiles": [{"cell": [1, 0], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]},
      {"name": "A", "tiles": [{"cell": [0, 0], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]}]})";
  auto keyOf = [](const std::string& text) {
    Session s;
    EXPECT_TRUE(s.StartText(text).ok());
    s.WaitUntilPlayable();
    return s.StateKey();
  };
  const std::string a = keyOf(one);
  EXPECT_NE(a.find("symbol A/Tile_0_0 ok=1"), std::string::npos) << a;
  EXPECT_EQ(a, keyOf(other));
}

// Snapshot at the start and after every move of the stored solution; each restores to its own
// key and a sound board, backwards and forwards, and a restored board plays on as the
// original did.
TEST(SessionSnapshots, EveryShippedLevelRestoresToEveryBoardOfItsSolution) {
  for (const Shipped& level : ShippedLevels()) {
    SCOPED_TRACE(level.level);
    Session s;
    StartPlayable(s, level.level);
    std::string error;
    std::vector<session::Snapshot> boards{s.TakeSnapshot(&error)};
    ASSERT_TRUE(boards.back().valid()) << error;
    EXPECT_EQ(boards.back().key(), s.StateKey());
    for (size_t i = 0; i + 1 < level.solution.size(); ++i) {
      ASSERT_TRUE(s.Apply(level.solution[i], &error)) << error;
      boards.push_back(s.TakeSnapshot(&error));
      ASSERT_TRUE(boards.back().valid()) << error;
    }
    ASSERT_TRUE(s.Apply(level.solution.back(), &error)) << error;
    ASSERT_TRUE(s.Finished());
    EXPECT_FALSE(s.TakeSnapshot(&error).valid()) << "a finished level is not in play";

    for (size_t back = boards.size(); back-- > 0;) {
      SCOPED_TRACE("restored to the board after " + std::to_string(back) + " moves");
      ASSERT_TRUE(s.Restore(boards[back], &error)) << error;
      EXPECT_EQ(s.StateKey(), boards[back].key());
      EXPECT_TRUE(s.AtRest());
      EXPECT_FALSE(s.Finished());
      ExpectBoardConsistent();
      EXPECT_EQ(s.Journal().size(), back);
    }
    // From the start again, the whole solution once more.
    for (const Move& m : level.solution) ASSERT_TRUE(s.Apply(m, &error)) << error;
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(s.Journal(), level.solution);
  }
}

TEST(SessionSnapshots, UndoingARollAnIceSlideAndTurnsGivesBackTheBoardBefore) {
  struct Case {
    const char* what;
    const char* level;
    int movesBefore;  // of its stored solution
  };
  const Case cases[] = {
      {"a roll over the edge onto the top", "8x", 0},
      {"a slide over ice", "4x", 1},
      {"a rotator's turn", "5x", 1},
      {"a laser tile turning in place", "6x", 0},
      {"a plane button's turn", "9x", 0},
  };
  std::map<std::string, session::Solution> solutions;
  for (const Shipped& s : ShippedLevels()) solutions[s.level] = s.solution;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const session::Solution& solution = solutions[c.level];
    ASSERT_LT(c.movesBefore, static_cast<int>(solution.size()));
    Session s;
    StartPlayable(s, c.level);
    std::string error;
    for (int i = 0; i < c.movesBefore; ++i) ASSERT_TRUE(s.Apply(solution[i], &error)) << error;
    const session::Snapshot before = s.TakeSnapshot(&error);
    ASSERT_TRUE(before.valid()) << error;
    const Move& m = solution[static_cast<size_t>(c.movesBefore)];
    ASSERT_TRUE(s.Apply(m, &error)) << error;
    const std::string after = s.StateKey();
    ASSERT_NE(after, before.key());

    ASSERT_TRUE(s.Restore(before, &error)) << error;
    EXPECT_EQ(s.StateKey(), before.key());
    ExpectBoardConsistent();
    // The restored board takes the same move to the same board.
    ASSERT_TRUE(s.Apply(m, &error)) << error;
    EXPECT_EQ(s.StateKey(), after);
    ExpectBoardConsistent();
  }
}

// A connector line broken by a move lights again when the board before it comes back: the
// symbols at its ends are satisfied through it once more.
TEST(SessionSnapshots, AConnectorLineBrokenByAMoveComesBackWithTheBoard) {
  Session s;
  ASSERT_TRUE(s.StartFile(tests::DataPath("/levels/con_line.json")).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  auto lit = [&] {
    const auto& lines = s.Manager()->connectorCascadeLines;
    return lines.size() == 1 && lines.front()->IsOK;
  };
  ASSERT_TRUE(lit());
  std::string error;
  const session::Snapshot whole = s.TakeSnapshot(&error);
  ASSERT_TRUE(whole.valid()) << error;
  ASSERT_TRUE(s.Apply(Move::Drag("Wire2", "-z"), &error)) << error;
  ASSERT_FALSE(lit());
  ASSERT_FALSE(s.Manager()->AreAllTilesSatisfied());
  const session::Snapshot broken = s.TakeSnapshot(&error);
  ASSERT_TRUE(broken.valid()) << error;

  ASSERT_TRUE(s.Restore(whole, &error)) << error;
  EXPECT_EQ(s.StateKey(), whole.key());
  EXPECT_TRUE(lit());
  EXPECT_TRUE(s.Manager()->AreAllTilesSatisfied());
  ExpectBoardConsistent();
  ASSERT_TRUE(s.Restore(broken, &error)) << error;
  EXPECT_EQ(s.StateKey(), broken.key());
  EXPECT_FALSE(lit());
  // Put back by the player, the line lights and the level finishes.
  ASSERT_TRUE(s.Apply(Move::Drag("Wire2", "+z"), &error)) << error;
  EXPECT_TRUE(s.Finished());
}

TEST(SessionSnapshots, ARestoreMidMoveCancelsTheMoveAndAnotherLevelsSnapshotIsRefused) {
  Session s;
  StartPlayable(s, "4x");
  std::string error;
  const session::Snapshot start = s.TakeSnapshot(&error);
  ASSERT_TRUE(start.valid()) << error;
  // The slider pressed and dragged onto the ice, still gliding.
  game::TileScript* slider = session::GroupNamed("Slider")->Tiles[0].get();
  const Vector3 at = slider->transform().position();
  const Vector2 from = s.ViewportToPixels(s.WorldToViewport(at));
  const Vector2 to = s.ViewportToPixels(s.WorldToViewport(at + Vector3(1.2f, 0, 0)));
  s.PointerDown(from.x, from.y);
  s.Step();
  for (int i = 0; i <= 6; ++i) {
    s.PointerMove(from.x + (to.x - from.x) * static_cast<float>(i) / 6.0f,
                  from.y + (to.y - from.y) * static_cast<float>(i) / 6.0f);
    s.Step();
  }
  ASSERT_FALSE(s.AtRest());
  EXPECT_FALSE(s.TakeSnapshot(&error).valid());
  ASSERT_TRUE(s.Restore(start, &error)) << error;
  EXPECT_EQ(s.StateKey(), start.key());
  s.Step(60);
  EXPECT_EQ(s.StateKey(), start.key()) << "nothing of the cancelled move goes on";
  ExpectBoardConsistent();

  StartPlayable(s, "5x");
  EXPECT_FALSE(s.Restore(start, &error));
  EXPECT_NE(error.find("no longer loaded"), std::string::npos) << error;
}

TEST(SessionClock, FramesStepFixedStepsForRealTimeAndDropStalls) {
  Session s;
  ASSERT_TRUE(s.StartLevel("1x").ok());
  const int64_t start = engine::Time::frameCount();
  EXPECT_EQ(s.Frame(0.010), 0);  // less than a step
  EXPECT_EQ(s.Frame(0.010), 1);  // 20 ms: one step, 3.3 ms left over
  EXPECT_EQ(s.Frame(2.5 / 60.0 - 0.004), 2);
  EXPECT_EQ(s.Frame(10.0), 4);  // a stall: a few steps, the rest dropped
  EXPECT_EQ(s.Frame(0.010), 0);
  s.SetPaused(true);
  EXPECT_EQ(s.Frame(1.0), 0);
  s.SetPaused(false);
  EXPECT_EQ(s.Frame(-1.0), 0);
  EXPECT_EQ(engine::Time::frameCount() - start, 7);
}

TEST(SessionClock, TheGameKeepsItsSpeedAtAnyDisplayRateAndMetersSeeTheDisplaysRate) {
  Session s;
  ASSERT_TRUE(s.StartLevel("1x").ok());
  EXPECT_FLOAT_EQ(engine::Time::displayDeltaTime(), engine::kFixedStep) << "nothing measured";
  // A software renderer, a phone, a fast phone, an uneven browser.
  const std::vector<std::vector<double>> displays = {
      {1 / 25.0}, {1 / 60.0}, {1 / 120.0}, {1 / 144.0}, {0.010, 0.030, 0.020}};
  double dt = 0;
  for (const std::vector<double>& frameTimes : displays) {
    SCOPED_TRACE(frameTimes.front());
    const float before = engine::Time::unscaledTime();
    double real = 0;
    for (size_t i = 0; real < 3.0; ++i) {
      dt = frameTimes[i % frameTimes.size()];
      s.Frame(dt);
      real += dt;
      EXPECT_FLOAT_EQ(engine::Time::displayDeltaTime(), static_cast<float>(dt));
    }
    EXPECT_NEAR(engine::Time::unscaledTime() - before, real, 1.5 * engine::kFixedStep);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), engine::kFixedStep)
        << "the steps stay fixed";
  }
  s.Step();
  EXPECT_FLOAT_EQ(engine::Time::displayDeltaTime(), static_cast<float>(dt))
      << "steps alone measure nothing";
}

TEST(SessionInput, EveryBackIsHeardOnTheStepAfterIt) {
  Session s;
  ASSERT_TRUE(s.StartLevel("1x").ok());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    s.Back();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::ESCAPE));
    s.Step();
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::ESCAPE)) << "not left held";
  }
}

TEST(SessionSaves, ASessionSavesOnlyInItsFolderAndAScratchFolderGoesWithIt) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() /
      ("tilefold-saves-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  const fs::path player = root / "player", given = root / "given";
  engine::World::Current().SetPlatform(std::make_shared<engine::StdPlatform>(player));
  fs::path scratch;
  {
    Session s;
    scratch = s.dataFolder();
    EXPECT_NE(scratch, Session::PlayerDataFolder());
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::exists(scratch / "saveData.txt"));
  }
  EXPECT_FALSE(fs::exists(scratch));
  {
    session::SessionOptions o;
    o.dataFolder = given;
    Session s(o);
    ASSERT_TRUE(s.Save());
  }
  EXPECT_TRUE(fs::exists(given / "saveData.txt")) << "a folder given is kept";
  EXPECT_FALSE(fs::exists(player));
  engine::World::Current().SetPlatform(nullptr);
  fs::remove_all(root);
}

// Sessions in one thread keep their own games, each played in turn; code between the calls
// reads the game of the session called last, and of the one made before when that one goes.
TEST(SessionWorlds, TwoSessionsInOneThreadKeepTheirOwnGames) {
  std::map<std::string, session::Solution> solutions;
  for (const Shipped& level : ShippedLevels()) solutions[level.level] = level.solution;
  auto alone = [&](const std::string& level) {
    Session s;
    StartPlayable(s, level);
    for (const Move& m : solutions[level]) EXPECT_TRUE(s.Apply(m));
    return s.StateKey();
  };
  const std::string ice = alone("4x"), turns = alone("5x");

  Session a;
  StartPlayable(a, "4x");
  {
    Session b;
    StartPlayable(b, "5x");
    const session::Solution& sa = solutions["4x"];
    const session::Solution& sb = solutions["5x"];
    for (size_t i = 0; i < std::max(sa.size(), sb.size()); ++i) {
      if (i < sa.size()) {
        ASSERT_TRUE(a.Apply(sa[i]));
      }
      if (i < sb.size()) {
        ASSERT_TRUE(b.Apply(sb[i]));
      }
    }
    EXPECT_EQ(a.StateKey(), ice);
    EXPECT_EQ(b.StateKey(), turns);
    EXPECT_NE(engine::GameObject::Find("Turner"), nullptr) << "b was called last";
    EXPECT_EQ(engine::GameObject::Find("Slider"), nullptr);
  }
  EXPECT_NE(engine::GameObject::Find("Slider"), nullptr) << "a is current again";
}

// A session held in storage that ends after the thread's own (as a fuzzer's global one ends at
// exit) goes cleanly, its scratch folder with it. The sanitizer build reads freed memory here
// if the session looks up the thread's list of sessions after that list has gone.
TEST(SessionThreads, ASessionThatOutlivesItsThreadsStorageGoesCleanly) {
  std::filesystem::path scratch;
  std::thread t([&] {
    // Made before the session, so destroyed after everything the session makes in the thread.
    thread_local std::unique_ptr<Session> held;
    held = std::make_unique<Session>();
    ASSERT_TRUE(held->StartLevel("1x").ok());
    scratch = held->dataFolder();
  });
  t.join();
  ASSERT_FALSE(scratch.empty());
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

// Two sessions in two threads at once end as each does alone: each thread has a world of its
// own.
TEST(SessionThreads, TwoSessionsInTwoThreadsEndAsEachDoesAlone) {
  const std::vector<Shipped> levels = ShippedLevels();
  auto play = [](const Shipped& level) {
    Session s;
    std::string key;
    if (!s.StartLevel(level.level).ok() || !s.WaitUntilPlayable()) return key;
    for (const Move& m : level.solution)
      if (!s.Apply(m)) return key;
    return s.StateKey();
  };
  const Shipped& a = levels.front();
  const Shipped& b = levels.back();
  const std::string aloneA = play(a), aloneB = play(b);
  ASSERT_FALSE(aloneA.empty());
  ASSERT_FALSE(aloneB.empty());
  std::string togetherA, togetherB;
  std::thread ta([&] { togetherA = play(a); });
  std::thread tb([&] { togetherB = play(b); });
  ta.join();
  tb.join();
  EXPECT_EQ(togetherA, aloneA);
  EXPECT_EQ(togetherB, aloneB);
}

// Worlds made by hand, each current in its own thread: every shipped level played move by move
// in two worlds at once (one in play order, one backwards) gives the keys it gives alone.
TEST(SessionThreads, EveryShippedLevelPlaysInTwoWorldsAtOnceAsItDoesAlone) {
  const std::vector<Shipped> levels = ShippedLevels();
  using Keys = std::map<std::string, std::vector<std::string>>;
  // The state key at the start and after every move of every level.
  auto playAll = [&](bool backwards) {
    std::unique_ptr<engine::World> world = engine::World::Create();
    engine::WorldScope scope(*world);
    Keys keys;
    for (size_t i = 0; i < levels.size(); ++i) {
      const Shipped& level = levels[backwards ? levels.size() - 1 - i : i];
      std::vector<std::string>& out = keys[level.level];
      Session s;
      if (!s.StartLevel(level.level).ok() || !s.WaitUntilPlayable()) continue;
      out.push_back(s.StateKey());
      for (const Move& m : level.solution) {
        out.push_back(s.Apply(m) ? "" : "refused " + m.ToString());
        out.back() += s.StateKey();
      }
    }
    return keys;
  };
  const Keys alone = playAll(false);
  for (const Shipped& level : levels) {
    const std::vector<std::string>& keys = alone.at(level.level);
    ASSERT_EQ(keys.size(), level.solution.size() + 1) << level.level;
    for (const std::string& key : keys) ASSERT_EQ(key.rfind("refused", 0), std::string::npos);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Keys forwards, backwards;
    std::thread a([&] { forwards = playAll(false); });
    std::thread b([&] { backwards = playAll(true); });
    a.join();
    b.join();
    for (const auto& [level, keys] : alone) {
      EXPECT_EQ(forwards[level], keys) << level;
      EXPECT_EQ(backwards[level], keys) << level;
    }
  }
}

}  // namespace
