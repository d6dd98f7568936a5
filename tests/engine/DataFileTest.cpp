// JSON within a nesting cap and without repeated keys, each fault with the place it is at.
// (Which files are read at all is the platform's: PlatformTest.)
#include <gtest/gtest.h>

#include <string>

#include "engine/DataFile.h"

namespace {

std::string Nested(int levels, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(levels), '[') + inner +
         std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonParseTest, FaultsAreRefusedWithThePlaceTheyAreAt) {
  struct Case {
    std::string text;
    std::string path;         // "" for the whole text
    std::string error;        // part of the message; "" when the text is good
    bool pathPrefix = false;  // the path only begins so
  } cases[] = {
      {R"({"a": [1, {"b": true}], "c": null})", "", ""},
      {Nested(64), "", ""},
      {Nested(65),
       "/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
       "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
       "nested deeper than 64 levels"},
      // The stack would not survive copying this; it is refused while reading.
      {R"({"boards": [1, {"x": )" + Nested(100000) + "}]}", "/boards/1/x/0/0/0/",
       "nested deeper than 64 levels", true},
      {R"({"a": 1, "b": 2, "a": 3})", "/a", "duplicate key \"a\""},
      {R"({"a": 1, "\u0061": 2})", "/a", "duplicate key \"a\""},
      {R"({"x": [{}, {"k/~": 1, "k/~": 2}]})", "/x/1/k~1~0", "duplicate key"},
      {R"({"a": {"b": 1}, "b": {"b": 2}})", "", ""},  // the same key in two objects is fine
      {R"({"a": )", "", "malformed JSON"},
      {R"({"a": 1} x)", "", "malformed JSON"},
      {R"({"a": 1e400})", "", "malformed JSON"},
      {"", "", "malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const engine::JsonParse r = engine::ParseJson(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(r.ok()) << r.error;
      EXPECT_FALSE(r.value.is_null());
      continue;
    }
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    if (c.pathPrefix)
      EXPECT_EQ(r.path.rfind(c.path, 0), 0u) << r.path;
    else
      EXPECT_EQ(r.path, c.path);
    EXPECT_TRUE(r.value.is_null());
  }
}

TEST(JsonParseTest, TheCapIsTheCallersChoice) {
  EXPECT_TRUE(engine::ParseJson(Nested(3), 3).ok());
  EXPECT_FALSE(engine::ParseJson(Nested(4), 3).ok());
  EXPECT_TRUE(engine::ParseJson("7", 0).ok());
}

}  // namespace
