// The solver: instant moves end where played ones do, shortest solutions on every shipped
// level, its limits and its proof that a level cannot be solved.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/HintMarker.h"
#include "content/LevelLoader.h"
#include "content/SceneChain.h"
#include "session/LevelVerifier.h"
#include "session/Session.h"
#include "session/Solver.h"
#include "session/Targets.h"
#include "tests/TestData.h"

namespace {

using session::Pace;
using session::Session;
using session::SolveStatus;

std::map<std::string, session::Solution> StoredSolutions() {
  std::map<std::string, session::Solution> solutions;
  std::string error;
  EXPECT_TRUE(session::ReadSolutionsFile(session::SolutionsFilePath(), solutions, error)) << error;
  return solutions;
}

std::vector<std::string> PlayOrder() {
  std::vector<std::string> levels;
  const content::LoadResult index = content::ReadLevelIndex(levels);
  EXPECT_TRUE(index.ok()) << index.Message();
  return levels;
}

void StartPlayable(Session& s, const std::string& level) {
  const content::LoadResult r = s.StartLevel(level);
  ASSERT_TRUE(r.ok()) << r.Message();
  ASSERT_TRUE(s.WaitUntilPlayable());
}

// The play-order tests run in shards (every kShards-th level), so that the test runner spreads
// forty levels over its jobs and no one test runs long.
constexpr int kShards = 8;

std::vector<std::string> PlayOrderShard(int shard) {
  std::vector<std::string> levels;
  const std::vector<std::string> all = PlayOrder();
  for (size_t i = static_cast<size_t>(shard); i < all.size(); i += kShards)
    levels.push_back(all[i]);
  return levels;
}

class SolverInstantMoves : public ::testing::TestWithParam<int> {};
class SolverShippedLevels : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Shards, SolverInstantMoves, ::testing::Range(0, kShards));
INSTANTIATE_TEST_SUITE_P(Shards, SolverShippedLevels, ::testing::Range(0, kShards));

// From every board of every stored solution, every move the solver would try: played frame by
// frame and played at once, it is taken or refused alike and leaves the same board.
TEST_P(SolverInstantMoves, EndWhereAnimatedMovesEndOnEveryShippedLevel) {
  const auto solutions = StoredSolutions();
  for (const std::string& level : PlayOrderShard(GetParam())) {
    SCOPED_TRACE(level);
    Session s;
    StartPlayable(s, level);
    const session::Solution& solution = solutions.at(level);
    for (size_t step = 0; step < solution.size(); ++step) {
      std::string error;
      const session::Snapshot board = s.TakeSnapshot(&error);
      ASSERT_TRUE(board.valid()) << error;
      for (const session::Move& m : session::CandidateMoves(4)) {
        SCOPED_TRACE("after " + std::to_string(step) + " actions: " + m.ToString());
        ASSERT_TRUE(s.Restore(board, &error)) << error;
        std::string playedError, instantError;
        const bool played = s.Apply(m, &playedError, Pace::PLAYED);
        const bool playedFinished = s.Finished();
        const std::string playedKey = s.StateKey();
        ASSERT_TRUE(s.Restore(board, &error)) << error;
        const bool instant = s.Apply(m, &instantError, Pace::INSTANT);
        EXPECT_EQ(instant, played) << playedError << " / " << instantError;
        EXPECT_EQ(s.Finished(), playedFinished);
        EXPECT_EQ(s.StateKey(), playedKey);
      }
      ASSERT_TRUE(s.Restore(board, &error)) << error;
      ASSERT_TRUE(s.Apply(solution[step], &error)) << error;
    }
  }
}

// What CI proves for the whole play order: no level can be finished in fewer actions than its
// stored solution takes.
TEST_P(SolverShippedLevels, EveryStoredSolutionIsShortest) {
  const auto solutions = StoredSolutions();
  for (const std::string& level : PlayOrderShard(GetParam())) {
    SCOPED_TRACE(level);
    const session::Solution& stored = solutions.at(level);
    session::SolveLimits limits;
    limits.maxDepth = static_cast<int>(stored.size());
    const session::SolveResult r = session::SearchSolution(level, limits);
    ASSERT_TRUE(r.solved()) << r.message;
    EXPECT_EQ(r.solution.size(), stored.size()) << session::MoveListText(r.solution);
  }
}

TEST(SolverLimits, EachLimitEndsTheSearchWithItsMessageAndTheBoardAsItWas) {
  struct Case {
    const char* what;
    session::SolveLimits limits;
    SolveStatus status;
    const char* message;
  };
  auto limits = [](int states, double seconds, int depth) {
    session::SolveLimits l;
    l.maxStates = states;
    l.maxSeconds = seconds;
    l.maxDepth = depth;
    return l;
  };
  const Case cases[] = {
      {"states", limits(20, 60, 60), SolveStatus::STATE_LIMIT, "limit of 20 boards"},
      {"time", limits(100000, 0, 60), SolveStatus::TIME_LIMIT, "time limit of 0 s"},
      {"depth", limits(100000, 60, 2), SolveStatus::UNSOLVABLE, "no solution within 2 actions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    StartPlayable(s, "10x");
    ASSERT_TRUE(s.Apply(session::Move::Drag("Circle", "+x", 3)));
    const std::string before = s.StateKey();
    const session::SolveResult r = session::Solve(s, c.limits);
    EXPECT_EQ(r.status, c.status) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_TRUE(r.solution.empty());
    EXPECT_EQ(s.StateKey(), before);
    EXPECT_EQ(s.Journal().size(), 1u);
  }
}

TEST(SolverProofs, ALevelThatCannotFinishIsReportedUnsolvableAfterEveryBoard) {
  Session s;
  ASSERT_TRUE(s.StartFile(tests::DataPath("/levels/solve_never.json")).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  const session::SolveResult r = session::Solve(s);
  EXPECT_EQ(r.status, SolveStatus::UNSOLVABLE) << r.message;
  EXPECT_NE(r.message.find("boards reachable tried"), std::string::npos) << r.message;
  // Two singles on four places: every arrangement of the two, in either order.
  EXPECT_EQ(r.statesSeen, 6);
}

// From halfway through, the answer is the rest of the way; from the start of the same level,
// the same board gives the same answer.
TEST(SolverProofs, SolvesFromTheBoardShownNowAndAlwaysAlike) {
  Session s;
  StartPlayable(s, "10x");
  ASSERT_TRUE(s.Apply(session::Move::Drag("Circle", "+x", 3)));
  ASSERT_TRUE(s.Apply(session::Move::Drag("Circle", "-y")));
  const session::SolveResult r = session::Solve(s);
  ASSERT_TRUE(r.solved()) << r.message;
  EXPECT_EQ(r.solution.size(), 3u);
  EXPECT_EQ(session::MoveListText(session::Solve(s).solution), session::MoveListText(r.solution));
  std::string error;
  for (const session::Move& m : r.solution) ASSERT_TRUE(s.Apply(m, &error)) << error;
  EXPECT_TRUE(s.Finished());
}

}  // namespace

namespace {

// The hint is the first action of a shortest solution from the board shown now, shown on the
// board until the player acts; on a board that cannot be finished it says so.
TEST(SessionHints, AHintIsTheFirstActionOfAShortestSolutionAndGoesWhenThePlayerActs) {
  Session s;
  StartPlayable(s, "10x");
  ASSERT_TRUE(s.Apply(session::Move::Drag("Circle", "+x", 3)));
  const session::SolveResult shortest = session::Solve(s);
  ASSERT_TRUE(shortest.solved()) << shortest.message;
  // Without the player's time limit: a loaded machine may need longer, and the answer is the same.
  const Session::HintAnswer hint = s.Hint(60);
  ASSERT_TRUE(hint.found) << hint.message;
  EXPECT_EQ(hint.move, shortest.solution.front());
  EXPECT_TRUE(content::HintMarkerShown());
  EXPECT_EQ(s.Journal().size(), 1u) << "asking for a hint plays nothing";
  EXPECT_EQ(s.Hint().move, hint.move) << "the same board, the same hint";
  ASSERT_TRUE(s.Apply(hint.move));
  EXPECT_FALSE(content::HintMarkerShown());
}

TEST(SessionHints, OnABoardThatCannotBeFinishedTheHintSaysSo) {
  Session s;
  ASSERT_TRUE(s.StartFile(tests::DataPath("/levels/solve_never.json")).ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  const Session::HintAnswer hint = s.Hint();
  EXPECT_FALSE(hint.found);
  EXPECT_TRUE(hint.unsolvable);
  EXPECT_NE(hint.message.find("undo"), std::string::npos) << hint.message;
  EXPECT_FALSE(content::HintMarkerShown());
}

// Along the stored solution of every shipped level (a shortest one, proven above) the hint is
// its next move at once, the very first board included: no search, however long the level.
TEST(SessionHints, OnTheStoredSolutionsWayTheHintAnswersWithoutASearch) {
  const auto solutions = StoredSolutions();
  for (const std::string& level : PlayOrder()) {
    SCOPED_TRACE(level);
    Session s;
    StartPlayable(s, level);
    const session::Solution& solution = solutions.at(level);
    for (size_t i = 0; i < solution.size(); ++i) {
      const Session::HintAnswer hint = s.Hint();
      ASSERT_TRUE(hint.found) << "after " << i << " moves: " << hint.message;
      EXPECT_EQ(hint.boardsSearched, 0) << "after " << i << " moves";
      EXPECT_EQ(hint.move, solution[i]) << "after " << i << " moves";
      EXPECT_TRUE(content::HintMarkerShown());
      std::string error;
      ASSERT_TRUE(s.Apply(solution[i], &error)) << error;
    }
    EXPECT_TRUE(s.Finished());
  }
}

// Off that way the hint searches, and its move starts a shortest solution from there; undone
// back onto the way, it answers at once again.
TEST(SessionHints, OffTheStoredSolutionsWayTheHintSearches) {
  Session s;
  StartPlayable(s, "10x");
  const session::Solution stored = StoredSolutions().at("10x");
  std::string error;
  session::Move detour;
  for (const session::Move& m : session::CandidateMoves(1))
    if (!(m == stored.front()) && s.Apply(m, &error)) {
      detour = m;
      break;
    }
  ASSERT_FALSE(detour.group.empty()) << "no other first move";
  const session::SolveResult before = session::Solve(s);
  ASSERT_TRUE(before.solved()) << before.message;
  const Session::HintAnswer hint = s.Hint(600);
  ASSERT_TRUE(hint.found) << hint.message;
  EXPECT_GT(hint.boardsSearched, 0);
  ASSERT_TRUE(s.Apply(hint.move, &error)) << error;
  const session::SolveResult after = session::Solve(s);
  ASSERT_TRUE(after.solved()) << after.message;
  EXPECT_EQ(after.solution.size() + 1, before.solution.size()) << hint.move.ToString();
  ASSERT_TRUE(s.Undo());
  ASSERT_TRUE(s.Undo());
  const Session::HintAnswer again = s.Hint();
  EXPECT_EQ(again.boardsSearched, 0);
  EXPECT_EQ(again.move, stored.front());
}

// Searched ahead in a world of its own, in a thread or in slices of the frames (the browser),
// the hint of a board off the stored way is the one the search in place gives; a session that
// goes while its search runs stops it.
TEST(SessionHints, SearchedAheadTheHintOfABoardOffTheWayIsTheOneASearchInPlaceGives) {
  const session::Solution stored = StoredSolutions().at("3x");
  auto detour = [&](Session& s) {
    std::string error;
    for (const session::Move& m : session::CandidateMoves(1))
      if (!(m == stored.front()) && s.Apply(m, &error)) return m;
    return session::Move();
  };
  Session inPlace;
  StartPlayable(inPlace, "3x");
  const session::Move away = detour(inPlace);
  ASSERT_FALSE(away.group.empty());
  const Session::HintAnswer expected = inPlace.Hint(600);
  ASSERT_TRUE(expected.found) << expected.message;
  EXPECT_FALSE(expected.searchedAhead);

  for (const bool inSlices : {false, true}) {
    SCOPED_TRACE(inSlices ? "in slices" : "in a thread");
    session::SessionOptions options;
    options.hintsAhead = true;
    options.hintsInSlices = inSlices;
    Session ahead(options);
    StartPlayable(ahead, "3x");
    ASSERT_EQ(detour(ahead), away);
    const std::string key = ahead.StateKey();
    const Session::HintAnswer hint = ahead.Hint(600);
    ASSERT_TRUE(hint.found) << hint.message;
    EXPECT_TRUE(hint.searchedAhead);
    EXPECT_EQ(hint.boardsSearched, 0);
    EXPECT_EQ(hint.move, expected.move);
    EXPECT_EQ(ahead.StateKey(), key) << "the board shown is left alone";
    // Another detour starts another search; the session goes before it ends.
    ASSERT_TRUE(ahead.Apply(hint.move));
  }
}

// The search ahead builds the level alone, without the menu and the level-select screen: the
// board it starts from is the one the player's game starts from, for every shipped level.
TEST(SessionHints, ALevelBuiltAloneStartsFromThePlayersBoard) {
  std::vector<std::string> levels;
  ASSERT_TRUE(content::ReadLevelIndex(levels).ok());
  Session player;
  Session alone;
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    StartPlayable(player, level);
    const std::string key = player.StateKey();
    const std::optional<std::filesystem::path> file = content::LevelFilePath(level);
    ASSERT_TRUE(file);
    ASSERT_TRUE(alone.StartFile(*file).ok());
    ASSERT_TRUE(alone.WaitUntilPlayable());
    EXPECT_EQ(alone.StateKey(), key);
  }
}

// Without a thread the search ahead goes on a few moves in every frame shown: the player's
// board is left alone meanwhile, and once enough frames have passed the hint answers at once.
// A hint asked with no time to wait gets none, and takes nothing from the search.
TEST(SessionHints, InSlicesTheSearchAheadAnswersAfterSomeFrames) {
  session::SessionOptions options;
  options.levelsFolder = tests::DataPath("/chain");  // c5: the mover's symbol meets the block's
  options.hintsAhead = true;                         // two cells on; no stored solution
  options.hintsInSlices = true;
  Session s(options);
  StartPlayable(s, "c5");
  ASSERT_TRUE(s.Apply(session::Move::Drag("Mover", "+x")));
  const std::string key = s.StateKey();
  int frames = 0;
  Session::HintAnswer hint;
  for (; frames < 2000; ++frames) {
    hint = s.Hint(0);
    if (hint.found) break;
    content::ClearHintMarker();
    s.Frame(1.0 / 60);
    ASSERT_EQ(s.StateKey(), key) << "the board shown moved at frame " << frames;
  }
  ASSERT_TRUE(hint.found) << hint.message;
  EXPECT_GT(frames, 1) << "the search ran in one frame";
  EXPECT_TRUE(hint.searchedAhead);
  EXPECT_EQ(hint.boardsSearched, 0);
  EXPECT_EQ(hint.move, session::Move::Drag("Mover", "+x"));
  EXPECT_TRUE(content::HintMarkerShown());
  ASSERT_TRUE(s.Apply(hint.move));
  EXPECT_TRUE(s.Finished());
}

}  // namespace
