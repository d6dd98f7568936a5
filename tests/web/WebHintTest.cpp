// The browser's build has no threads: the hint of a board off the stored way is searched ahead
// in slices of the frames shown, even when the session is not asked for slices, and answers
// once enough frames have passed.
#include <gtest/gtest.h>

#include <string>

#include "content/HintMarker.h"
#include "session/Session.h"
#include "session/Targets.h"

namespace {

TEST(WebHintTest, TheHintOffTheStoredWayIsSearchedAheadInTheFramesShown) {
  session::SessionOptions options;
  options.hintsAhead = true;  // as the front end asks
  session::Session s(options);
  ASSERT_TRUE(s.StartLevel("3x").ok());
  ASSERT_TRUE(s.WaitUntilPlayable());
  const session::Move stored = s.Hint().move;  // the stored way's first move
  content::ClearHintMarker();
  bool off = false;
  for (const session::Move& m : session::CandidateMoves(1))
    if (!(m == stored) && (off = s.Apply(m))) break;
  ASSERT_TRUE(off);
  const std::string key = s.StateKey();
  int frames = 0;
  session::Session::HintAnswer hint;
  for (; frames < 20000; ++frames) {
    hint = s.Hint(0);  // no time to wait: only what the frames searched
    if (hint.found) break;
    s.Frame(1.0 / 60);
  }
  ASSERT_TRUE(hint.found) << hint.message;
  EXPECT_GT(frames, 1) << "searched in one go";
  EXPECT_TRUE(hint.searchedAhead);
  EXPECT_EQ(s.StateKey(), key) << "the board shown is left alone";
}

}  // namespace
