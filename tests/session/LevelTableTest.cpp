// The level table: the mechanics read from level files, and docs/level_table.md kept in step
// with the play order and the stored solutions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelLoader.h"
#include "session/LevelTable.h"
#include "tests/TestData.h"

namespace {

// Checks the level table from both ends: the mechanics found in single level files, and the
// finished Markdown table against the copy in the docs. The first test parses small test levels
// and never touches the play order; the second builds the whole table from the levels folder.
TEST(LevelTable, ReadsEachMechanicFromTheLevelFile) {
  struct Case {
    const char* file;
    std::vector<std::string> mechanics;
  };
  const Case cases[] = {
      {"explore_trap.json", {"symbols", "ice"}},
      {"input_blockers.json", {"symbols", "blockers"}},
      {"sym_wall.json", {"symbols", "walls"}},
      {"fix_rotable.json", {"rotators", "rotable", "buttons"}},
      {"input_faces.json", {"symbols", "rolls"}},
      {"pivot_rail.json", {"symbols", "connectors", "rails"}},
      {"pivot_turn.json", {"symbols", "connectors", "multi-plane rotators"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    content::LevelData level;
    const content::LoadResult r =
        content::ParseLevelFile(tests::DataPath("/levels/") + c.file, level);
    ASSERT_TRUE(r.ok()) << r.Message();
    // The lists are compared in order, so {"ice", "symbols"} would fail for the first file.
    EXPECT_EQ(session::LevelMechanics(level), c.mechanics);
  }
}

TEST(LevelTable, TheDocsTableMatchesThePlayOrder) {
  // Set before the table is built and before the docs path is derived, so both start from the same
  // folder.
  content::SetLevelsFolder({});
  std::string table, error;
  ASSERT_TRUE(session::LevelTableMarkdown(table, error)) << error;
  // Binary mode keeps line endings as stored, so the comparison is byte for byte.
  std::ifstream in(content::LevelsFolder() / "../docs/level_table.md", std::ios::binary);
  std::stringstream doc;
  doc << in.rdbuf();
  EXPECT_EQ(doc.str(), table)
      << "docs/level_table.md is stale: build-test/verify_levels --table > docs/level_table.md";
}

}  // namespace
