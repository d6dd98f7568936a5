// What the game takes from the C++ library on every platform. The web toolchain's library
// lacks some of it, and the web build supplies it itself (web/compat), so these cases hold
// both to the same answers.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

namespace {

std::string Text(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

TEST(StandardLibraryTest, FloatTextIsTheShortestThatReadsBack) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.f, "0"},
      {-0.f, "-0"},
      {2.5f, "2.5"},
      {-3.f, "-3"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {123.456f, "123.456"},
      {100.f, "100"},  // fixed, not 1e+02
      {65536.f, "65536"},
      {1e7f, "1e+07"},             // scientific once it is shorter
      {12345678.f, "12345678"},    // fixed on a tie
      {240823472.f, "240823472"},  // a whole number keeps its exact digits
      {1e10f, "1e+10"},
      {1e-4f, "1e-04"},
      {1.5e-7f, "1.5e-07"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},  // the smallest denormal
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(StandardLibraryTest, FloatTextReportsAShortBuffer) {
  char buf[3];
  auto r = std::to_chars(buf, buf + sizeof buf, 123.456f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace
