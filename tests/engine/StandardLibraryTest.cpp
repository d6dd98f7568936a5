// What the game and its tools take from the C++ library on every platform. The web
// toolchain's library lacks some of it, and the web build supplies it itself (web/compat), so
// these cases hold both to the same answers.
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

TEST(StandardLibraryTest, FloatReadingTakesDecimalTextOnly) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* text;
    std::errc ec;
    size_t read;  // characters taken
    float value;  // when read
  } cases[] = {
      {"2.5", std::errc{}, 3, 2.5f},
      {"-3", std::errc{}, 2, -3.f},
      {"1e-05", std::errc{}, 5, 1e-5f},
      {".5", std::errc{}, 2, 0.5f},
      {"1.5x", std::errc{}, 3, 1.5f},  // stops at the first character that does not fit
      {"0x10", std::errc{}, 1, 0.f},   // no hex prefix
      {"inf", std::errc{}, 3, inf},
      {"-inf", std::errc{}, 4, -inf},
      {"1e99", std::errc::result_out_of_range, 4, 0.f},
      {"+1", std::errc::invalid_argument, 0, 0.f},  // no plus sign
      {" 1", std::errc::invalid_argument, 0, 0.f},  // no leading space
      {"-", std::errc::invalid_argument, 0, 0.f},
      {"", std::errc::invalid_argument, 0, 0.f},
      {"x", std::errc::invalid_argument, 0, 0.f},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    float value = 7.f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(r.ec, c.ec) << text;
    EXPECT_EQ(static_cast<size_t>(r.ptr - text.data()), c.read) << text;
    EXPECT_EQ(value, c.ec == std::errc{} ? c.value : 7.f) << text << ": left as it was on failure";
  }
  double d = 0;
  const std::string pi = "3.141592653589793";
  std::from_chars(pi.data(), pi.data() + pi.size(), d);
  EXPECT_EQ(d, 3.141592653589793);
}

}  // namespace
