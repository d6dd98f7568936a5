// The soak's reproductions: their text reads back exactly, a replay plays the same game as the
// run that found it, and a failing script is caught and shortened to what matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/PlayHarness.h"
#include "tests/TestData.h"
#include "tools/soak/JournalReplay.h"
#include "tools/soak/RandomPlayer.h"
#include "tools/soak/Soak.h"
#include "tools/soak/SoakEpisode.h"
#include "tools/soak/SoakScript.h"

namespace {

using soak::PointerStep;
using soak::SoakAction;
using soak::SoakScript;

std::string Fixture(const std::string& name) {
  return tests::DataPath() + "/levels/" + name + ".json";
}

SoakAction Gesture(std::vector<PointerStep> steps, bool settle) {
  SoakAction a;
  a.steps = std::move(steps);
  a.settle = settle;
  return a;
}

PointerStep At(PointerStep::Kind kind, float x, float y, int frames = 1) {
  PointerStep s;
  s.kind = kind;
  s.at = {x, y};
  s.frames = frames;
  return s;
}

PointerStep Only(PointerStep::Kind kind, int frames = 1) {
  return At(kind, 0, 0, frames);
}

TEST(SoakScriptTest, TextReadsBackAsTheSameScript) {
  SoakScript script;
  script.note = "two lines\nof note";
  script.level = "7x";
  script.seed = 123456789012ull;
  script.startFrames = 17;
  SoakAction drag;
  drag.isSolution = true;
  drag.solution.group = "Hook";
  drag.solution.tileIndex = 1;
  drag.solution.dir = "down-left";
  drag.solution.cells = 3;
  SoakAction click;
  click.isSolution = true;
  click.solution.kind = session::Move::Kind::CLICK;
  click.solution.group = "Turner";
  script.actions = {
      drag,
      click,
      Gesture({At(PointerStep::Kind::PRESS, 1.0f / 3, 0.5f), At(PointerStep::Kind::MOVE, 0, 1),
               At(PointerStep::Kind::GLIDE, 0.1234f, 0.98765f, 12),
               Only(PointerStep::Kind::WAIT, 40), Only(PointerStep::Kind::RELEASE)},
              true),
      Gesture({At(PointerStep::Kind::PRESS, 0.5f, 0.5f), Only(PointerStep::Kind::RELEASE)}, false),
      Gesture({At(PointerStep::Kind::TAP, 0.25f, 0.75f)}, true),
  };
  const std::string text = script.ToText();
  EXPECT_EQ(text.rfind("# two lines\n# of note\nlevel 7x\n", 0), 0u) << text;
  SoakScript back;
  std::string error;
  ASSERT_TRUE(soak::ParseScript(text, back, error)) << error << "\n" << text;
  back.note = script.note;  // comments are for the reader
  EXPECT_EQ(back.ToText(), text);
  EXPECT_EQ(back.seed, script.seed);
  EXPECT_EQ(back.startFrames, 17);
  ASSERT_EQ(back.actions.size(), 5u);
  EXPECT_EQ(back.actions[0].solution.ToString(), drag.solution.ToString());
  EXPECT_TRUE(back.actions[2].settle);
  EXPECT_FALSE(back.actions[3].settle);
  EXPECT_EQ(back.actions[4].ToText(), "tap 0.25 0.75; settle");
  // Points come back to the bit, or a replay would press elsewhere.
  EXPECT_EQ(back.actions[2].steps[0].at.x, 1.0f / 3);
  EXPECT_EQ(back.actions[2].steps[2].at.y, 0.98765f);
  EXPECT_EQ(back.actions[2].steps[2].frames, 12);
}

TEST(SoakScriptTest, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"seed 1\n", "no \"level\" line"},
      {"level 1x\nseed -4\n", "line 2: \"seed\" takes a whole number"},
      {"level 1x\nstart soon\n", "line 2: \"start\" takes \"intro\" or a number"},
      {"level 1x\n\n# note\npress 0.5\n", "line 4: \"press\" takes two numbers"},
      {"level 1x\npress 0.5 nan\n", "line 2: \"press\" takes two numbers"},
      {"level 1x\nwait 0\n", "line 2: \"wait\" takes a number of frames"},
      {"level 1x\nglide 0.5 0.5\n", "line 2: \"glide\" takes the viewport point"},
      {"level 1x\ntap 0.5\n", "line 2: \"tap\" takes two numbers"},
      {"level 1x\nsettle; release\n", "line 2: \"settle\" ends a gesture"},
      {"level 1x\njump 1 2\n", "line 2: unknown step \"jump 1 2\""},
      {"level 1x\npress 0.5 0.5;; release\n", "line 2: an empty step"},
      {"level 1x\n{\"drag\": \"A\"}\n", "line 2: a drag needs \"dir\""},
      {"level 1x\n{\"drag\": \n", "line 2: malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SoakScript out;
    std::string error;
    EXPECT_FALSE(soak::ParseScript(c.text, out, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// Plays random actions live, writing them down as the soak does, and returns what each did.
struct LiveRun {
  SoakScript script;
  std::vector<soak::ActionResult> results;
  std::string board;
};

LiveRun PlayLive(const std::string& level, uint64_t seed, int actions) {
  LiveRun run;
  run.script.level = level;
  run.script.seed = seed;
  run.script.startFrames = static_cast<int>(seed % 3) * 20;  // some start during the intro
  soak::Episode episode;
  std::string error;
  EXPECT_TRUE(episode.Start(run.script, error)) << error;
  soak::RandomPlayer player(seed);
  for (int i = 0; i < actions; ++i) {
    run.script.actions.push_back(player.Next(episode.play()));
    run.results.push_back(episode.Play(run.script.actions.back()));
    if (!run.results.back().broken.empty()) break;
  }
  run.board = episode.play().StateSummary();
  return run;
}

TEST(SoakReplayTest, AReplayPlaysTheSameGameAsTheRunThatWroteIt) {
  for (const char* level : {"input_rotator", "input_ice", "input_roll", "input_swing"}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(level) + " seed " + std::to_string(seed));
      const LiveRun live = PlayLive(Fixture(level), seed, 40);
      // Through the text, as a reproduction travels.
      SoakScript script;
      std::string error;
      ASSERT_TRUE(soak::ParseScript(live.script.ToText(), script, error)) << error;
      std::vector<soak::ActionResult> again;
      const soak::ReplayResult r =
          soak::Replay(script, [&](int, const SoakAction&, const soak::ActionResult& result) {
            again.push_back(result);
          });
      ASSERT_TRUE(r.loaded) << r.error;
      ASSERT_EQ(again.size(), live.results.size());
      for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].checked, live.results[i].checked) << "action " << i;
        EXPECT_EQ(again[i].broken, live.results[i].broken) << "action " << i;
      }
      EXPECT_EQ(r.board, live.board);
    }
  }
}

TEST(SoakReplayTest, AnActionLeftOpenIsCaughtAndShortenedToWhatItNeeds) {
  SoakScript script;
  script.level = Fixture("input_row");
  SoakAction drag;
  drag.isSolution = true;
  drag.solution.group = "Pair";
  drag.solution.dir = "+x";
  const SoakAction tapAside =
      Gesture({At(PointerStep::Kind::PRESS, 0.02f, 0.02f), Only(PointerStep::Kind::RELEASE)}, true);
  // The pointer goes down on cell 1, the pair's before and after its drag, and never comes up.
  const SoakAction held =
      Gesture({At(PointerStep::Kind::PRESS, 0.28f, 0.5f), Only(PointerStep::Kind::WAIT, 5),
               At(PointerStep::Kind::MOVE, 0.28f, 0.5f)},
              true);
  script.actions = {tapAside, drag, tapAside, held, tapAside};

  const soak::ReplayResult r = soak::Replay(script);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.failedAction, 3);
  ASSERT_FALSE(r.broken.empty());
  EXPECT_NE(r.broken.front().find("still in motion"), std::string::npos) << r.broken.front();
  EXPECT_NE(std::find(r.broken.begin(), r.broken.end(), "an action is still open"), r.broken.end());

  const SoakScript shortest = soak::Shrink(script, r.broken);
  ASSERT_EQ(shortest.actions.size(), 1u) << shortest.ToText();
  EXPECT_EQ(shortest.actions[0].ToText(), "press 0.28 0.5; settle");
}

// Over the shipped levels: while they still break, this replays real failures.
TEST(SoakReplayTest, EveryFailureTheSoakReportsShowsAgainOnReplay) {
  soak::SoakOptions options;
  options.seed = 3;
  options.actions = 600;
  options.episodeActions = 30;
  std::vector<soak::SoakFailure> failures;
  const soak::SoakStats stats = soak::RunSoak(options, [&](const soak::SoakFailure& f) {
    failures.push_back(f);
    return true;
  });
  EXPECT_EQ(stats.actions, 600);
  EXPECT_GE(stats.episodes, 20);
  EXPECT_GT(stats.checks, 0);
  for (const soak::SoakFailure& f : failures) {
    SCOPED_TRACE(f.script.ToText());
    EXPECT_TRUE(f.reproduced);
    const soak::ReplayResult r = soak::Replay(f.script);
    EXPECT_EQ(r.failedAction, static_cast<int>(f.script.actions.size()) - 1);
    EXPECT_TRUE(soak::SameKind(f.broken, r.broken));
  }
}

// A journal replayed on a fresh session: the boards it reaches are compared with the ones the
// game reached, and the first move after which they part is named.
TEST(JournalReplayTest, NamesTheMoveAfterWhichTheBoardsPart) {
  SoakScript script;
  script.level = Fixture("input_row");
  std::vector<soak::JournalPoint> points;
  {
    session::PlayHarness play(script.seed);
    ASSERT_TRUE(play.LoadLevelFile(script.level).ok());
    play.WaitUntilPlayable();
    auto note = [&] { points.push_back({play.session().Journal(), play.session().StateKey()}); };
    note();
    for (const char* dir : {"+x", "+x", "+x", "-x"}) {
      ASSERT_TRUE(play.session().Apply(session::Move::Drag("Pair", dir)));
      note();
    }
  }
  EXPECT_EQ(soak::ReplayJournal(script, points).outcome, soak::JournalOutcome::SAME);
  // An undo takes the journal back a move, and the game goes on elsewhere from there: the boards
  // before the undo lie on no way of the last journal.
  std::vector<soak::JournalPoint> undone(points.begin(), points.begin() + 3);
  undone.push_back(points[1]);
  session::MoveList back = points[1].journal;
  back.push_back(session::Move::Drag("Pair", "-x"));
  undone.push_back({back, points[0].key});
  EXPECT_EQ(soak::ReplayJournal(script, undone).outcome, soak::JournalOutcome::SAME);

  // A journal that wrote the second move the other way leaves the board elsewhere after it.
  // The journal as if its move `index` had been written the way `dir`, at every board after it.
  auto writtenAs = [&](size_t index, const char* dir) {
    std::vector<soak::JournalPoint> wrong = points;
    for (soak::JournalPoint& p : wrong)
      if (p.journal.size() > index) p.journal[index].dir = dir;
    return wrong;
  };
  soak::JournalReplayResult r = soak::ReplayJournal(script, writtenAs(1, "-x"));
  EXPECT_EQ(r.outcome, soak::JournalOutcome::DIFFER) << r.Describe(script);
  EXPECT_EQ(r.move, 1);
  EXPECT_NE(r.Describe(script).find("the boards part after move 2"), std::string::npos);

  // One the board cannot play: the pair on the row's last cells goes no further.
  r = soak::ReplayJournal(script, writtenAs(3, "+x"));
  EXPECT_EQ(r.outcome, soak::JournalOutcome::MOVE_FAILED) << r.Describe(script);
  EXPECT_EQ(r.move, 3);
}

// The soak's own episodes on small levels, their journals replayed: the same boards again.
TEST(JournalReplayTest, SoakEpisodesOnSmallLevelsReplayToTheSameBoards) {
  soak::SoakOptions options;
  options.seed = 5;
  options.actions = 240;
  options.episodeActions = 20;
  options.levels = {Fixture("input_row"), Fixture("input_ice"), Fixture("input_rotator"),
                    Fixture("input_swing")};
  options.replayJournals = true;
  options.onJournal = [&](const SoakScript& s, const soak::JournalReplayResult& j) {
    EXPECT_TRUE(j.outcome == soak::JournalOutcome::SAME ||
                j.outcome == soak::JournalOutcome::FINISHED_SOONER)
        << j.Describe(s);
  };
  const soak::SoakStats stats = soak::RunSoak(options, [](const soak::SoakFailure& f) {
    ADD_FAILURE() << f.script.ToText();
    return true;
  });
  EXPECT_GT(stats.journals.count(soak::JournalOutcome::SAME), 0u);
}

}  // namespace
