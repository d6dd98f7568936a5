// Tests that need a GL context skip themselves on a machine that cannot make one, but not on
// CI ($CI set and not "false" or "0"): there a missing context means the offscreen GL broke,
// and the run must fail instead of passing with nothing drawn.
//
//   if (!context.Create()) TILEFOLD_NO_GL() << "no OpenGL ES 3 context: " << context.error();
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace tilefold_test {

inline bool OnCi() {
  const char* ci = std::getenv("CI");
  if (!ci || !*ci) return false;
  const std::string_view v(ci);
  return v != "false" && v != "0";
}

inline ::testing::TestPartResult::Type NoGlResult() {
  return OnCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* NoGlNote() {
  return OnCi() ? "CI is set, and a GL context is required there: " : "";
}

}  // namespace tilefold_test

// Ends the test (or SetUp) as skipped, or as failed on CI; stream the reason into it.
#define TILEFOLD_NO_GL() \
  return GTEST_MESSAGE_(::tilefold_test::NoGlNote(), ::tilefold_test::NoGlResult())
