/*
 * Checks that preference stores bring their values back from disk and survive damaged, missing,
 * half-written and unwritable files. Most tests save through one store, change the files behind
 * its back, then open a second store on the same folder, since loading happens when a store is
 * made. They judge the result by the values read, by the load outcome and by which files are left:
 * the save, its .bak and the copies kept aside under a .corrupt- name. The fixture gives each test
 * a folder path of its own, and the small file helpers work on raw bytes so that damage can be
 * exact.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {

namespace fs = std::filesystem;
using engine::BuiltinPreferenceStore;
using engine::FilePreferenceStore;
using engine::Prefs;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file but makes no folders: if the parent folder is missing, nothing is
// written and nothing is reported.
void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Matches only names that begin with the given name directly followed by .corrupt-, so asking for
// saveData.txt does not count copies of saveData.txt.bak. The folder must exist, or the iterator
// throws.
std::vector<fs::path> Backups(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

class PrefsTest : public ::testing::Test {
 protected:
  // The process id and the counter keep parallel runs and successive tests apart. The folder is
  // removed but not made, so a test that writes by hand before any save has to create it.
  void SetUp() override {
    engine::Runtime::Reset();
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("tilefold-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(PrefsTest, SavedValuesComeBackInANewStore) {
  {
    // The writing store is gone before the second one opens, so the values below can only come
    // from the disk.
    FilePreferenceStore s(dir / "not" / "yet" / "there");  // folders are made when saving
    s.SetInt("level_progress", 42);
    s.SetInt("negative", -7);
    s.SetFloat("volume", 0.1f);
    s.SetString("name", "tile \"fold\"\n");
    s.SetBool("seen", true);
    ASSERT_TRUE(s.Save());
  }
  FilePreferenceStore s(dir / "not" / "yet" / "there");
  EXPECT_EQ(s.GetInt("level_progress"), 42);
  EXPECT_EQ(s.GetInt("negative"), -7);
  // Exact equality on purpose: 0.1f has no exact binary form, so the text in the file must carry
  // enough digits to give the same float back.
  EXPECT_EQ(s.GetFloat("volume"), 0.1f);
  EXPECT_EQ(s.GetString("name"), "tile \"fold\"\n");
  EXPECT_TRUE(s.GetBool("seen"));
  EXPECT_EQ(s.GetInt("missing", 5), 5);
  EXPECT_FALSE(s.HasKey("missing"));
}

TEST_F(PrefsTest, TheFileIsScrambledAndHoldsTheSaveModel) {
  FilePreferenceStore s(dir);
  s.SetInt("last_level", 3);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(s.path(), dir / "saveData.txt");
  std::string raw = ReadAll(s.path());
  // With exceptions turned off, parse reports bad JSON as a discarded value and does not throw.
  EXPECT_TRUE(nlohmann::json::parse(raw, nullptr, false).is_discarded());
  EXPECT_EQ(raw.find("last_level"), std::string::npos);

  auto model =
      nlohmann::json::parse(FilePreferenceStore::Unscramble(raw, engine::kDefaultSaveCodeword));
  EXPECT_EQ(model["IntData"], nlohmann::json::parse(R"([{"Key": "last_level", "Value": 3}])"));
  for (const char* list : {"StringData", "FloatData", "BoolData"})
    EXPECT_TRUE(model[list].is_array());

  // The codeword matters: another one does not read the file.
  EXPECT_EQ(std::string(engine::kDefaultSaveCodeword).size(), 35u);
  FilePreferenceStore other(dir, "saveData.txt", "another codeword");
  EXPECT_FALSE(other.HasKey("last_level"));
}

TEST_F(PrefsTest, DamagedFilesGiveDefaultsAndAreKeptAside) {
  // Saved only once, so there is no .bak to fall back on and each damaged text below has to end in
  // defaults.
  FilePreferenceStore s(dir);
  s.SetInt("level_progress", 12);
  s.SetString("long", std::string(200, 'x'));
  ASSERT_TRUE(s.Save());
  std::string good = ReadAll(s.path());
  const std::string damaged[] = {
      good.substr(0, good.size() / 2),  // truncated
      good.substr(0, good.size() - 4),  // cut on a block boundary
      "",
      "{\"IntData\": [{\"Key\": \"level_progress\", \"Value\": 12}]}",  // not scrambled
      FilePreferenceStore::Scramble("[1, 2]", engine::kDefaultSaveCodeword),
      FilePreferenceStore::Scramble(R"({"IntData": [{"Key": "a", "Value": "b"}]})",
                                    engine::kDefaultSaveCodeword),
      // Beyond any float: no save holds it.
      FilePreferenceStore::Scramble(R"({"FloatData": [{"Key": "a", "Value": 1e300}]})",
                                    engine::kDefaultSaveCodeword),
  };
  // Copies from earlier rounds stay in the folder, so the count grows by one each time, up to
  // seven. A copy that overwrote an older one would show up here.
  int expectedBackups = 0;
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    WriteAll(s.path(), text);
    FilePreferenceStore reread(dir);
    EXPECT_EQ(reread.GetInt("level_progress"), 0);
    EXPECT_FALSE(fs::exists(reread.path()));
    auto backups = Backups(dir, "saveData.txt");
    ASSERT_EQ(static_cast<int>(backups.size()), ++expectedBackups);
    bool kept = false;
    // The names do not tell which copy is the newest, so all of them are searched for the damaged
    // text.
    for (auto& b : backups) kept = kept || ReadAll(b) == text;
    EXPECT_TRUE(kept);
  }
}

// Two saves: the backup holds the first, the save the second.
void SaveTwice(const fs::path& dir) {
  // The ASSERTs need a function that returns void, and a failing one leaves only this helper, not
  // the calling test.
  FilePreferenceStore s(dir);
  s.SetInt("level_progress", 5);
  ASSERT_TRUE(s.Save());
  s.SetInt("level_progress", 6);
  // Present only in the second save, so a store without this key has read the backup.
  s.SetString("name", "second");
  ASSERT_TRUE(s.Save());
}

TEST_F(PrefsTest, ADamagedSaveFallsBackToTheLastGoodOne) {
  SaveTwice(dir);
  const fs::path main = dir / "saveData.txt";
  const std::string good = ReadAll(main);
  ASSERT_TRUE(fs::exists(dir / "saveData.txt.bak"));
  // A save of n characters gives 4n damaged texts: the empty one, n - 1 cuts and three changes for
  // each character. With n = 100 that is 1 + 99 + 300 = 400.
  std::vector<std::string> damaged = {""};
  for (size_t cut = 1; cut < good.size(); ++cut) damaged.push_back(good.substr(0, cut));
  // Every character turned into another letter of the file's alphabet, or into a stray byte.
  for (size_t i = 0; i < good.size(); ++i) {
    // An A becomes B and anything else becomes A, so this first change always differs from the
    // original.
    for (char to : {static_cast<char>(good[i] == 'A' ? 'B' : 'A'), '\n', '\xff'}) {
      std::string d = good;
      d[i] = to;
      damaged.push_back(d);
    }
  }
  int newest = 0, restored = 0;
  for (const std::string& d : damaged) {
    SCOPED_TRACE(d);
    WriteAll(main, d);
    // Read before the store opens, to prove further down that loading from the backup leaves it
    // untouched.
    const std::string backup = ReadAll(dir / "saveData.txt.bak");
    FilePreferenceStore reread(dir);
    // Either the damage changed nothing the file means, or the backup is read.
    if (reread.loadOutcome() == engine::LoadOutcome::SAVE) {
      ++newest;
      EXPECT_EQ(reread.GetInt("level_progress"), 6);
      EXPECT_EQ(reread.GetString("name"), "second");
    } else {
      ++restored;
      ASSERT_EQ(reread.loadOutcome(), engine::LoadOutcome::BACKUP);
      EXPECT_EQ(reread.GetInt("level_progress"), 5);
      EXPECT_FALSE(reread.HasKey("name"));
      EXPECT_FALSE(fs::exists(main));  // kept aside
      EXPECT_EQ(ReadAll(dir / "saveData.txt.bak"), backup);
    }
    // Clears the copies so that they do not pile up over the many rounds. The next round writes
    // the save anew.
    for (const fs::path& b : Backups(dir, "saveData.txt")) fs::remove(b);
  }
  // Keeps the loop from passing on the lenient branch alone: of 400 texts more than 360 must be
  // caught, and fewer than 40 may still read as the newest save.
  EXPECT_GT(restored, static_cast<int>(damaged.size()) * 9 / 10);
  EXPECT_LT(newest, static_cast<int>(damaged.size()) / 10);

  // The next save writes the save again and keeps the backup as it was.
  WriteAll(main, "");
  FilePreferenceStore restoredStore(dir);
  ASSERT_EQ(restoredStore.loadOutcome(), engine::LoadOutcome::BACKUP);
  const std::string backup = ReadAll(dir / "saveData.txt.bak");
  // Nothing was set since loading, yet this must write, because the empty save has been moved
  // aside and only the backup is left.
  ASSERT_TRUE(restoredStore.Save());
  FilePreferenceStore again(dir);
  EXPECT_EQ(again.loadOutcome(), engine::LoadOutcome::SAVE);
  EXPECT_EQ(again.GetInt("level_progress"), 5);
  EXPECT_EQ(ReadAll(dir / "saveData.txt.bak"), backup);
}

TEST_F(PrefsTest, WhereTheValuesCameFrom) {
  struct Case {
    const char* label;
    bool damageSave, damageBackup, removeSave;
    engine::LoadOutcome outcome;
    int progress;
    // Copies of the save and of the backup together, so damage to both gives 1 + 1 = 2.
    int keptAside;
  } cases[] = {
      {"both good", false, false, false, engine::LoadOutcome::SAVE, 6, 0},
      {"save damaged", true, false, false, engine::LoadOutcome::BACKUP, 5, 1},
      {"save gone", false, false, true, engine::LoadOutcome::BACKUP, 5, 0},
      {"backup damaged only", false, true, false, engine::LoadOutcome::SAVE, 6, 0},
      {"both damaged", true, true, false, engine::LoadOutcome::LOST, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty place; copies kept aside by the case before would spoil the
    // count.
    fs::remove_all(dir);
    SaveTwice(dir);
    if (c.damageSave) WriteAll(dir / "saveData.txt", "x");
    if (c.removeSave) fs::remove(dir / "saveData.txt");
    if (c.damageBackup) WriteAll(dir / "saveData.txt.bak", "");
    FilePreferenceStore s(dir);
    EXPECT_EQ(s.loadOutcome(), c.outcome);
    EXPECT_EQ(s.GetInt("level_progress"), c.progress);
    EXPECT_EQ(static_cast<int>(Backups(dir, "saveData.txt").size() +
                               Backups(dir, "saveData.txt.bak").size()),
              c.keptAside);
  }
  fs::remove_all(dir);
  // With no files at all the outcome is FRESH. LOST, as in the last case, means files were there
  // but none could be read.
  EXPECT_EQ(FilePreferenceStore(dir).loadOutcome(), engine::LoadOutcome::FRESH);
}

TEST_F(PrefsTest, DefaultsNeverReplaceASaveTheStoreHasNotRead) {
  FilePreferenceStore early(dir);  // nothing there yet
  ASSERT_EQ(early.loadOutcome(), engine::LoadOutcome::FRESH);
  {
    FilePreferenceStore other(dir);
    other.SetInt("level_progress", 9);
    ASSERT_TRUE(other.Save());
  }
  early.SetInt("last_level", 1);
  // The store loaded before the other one saved, so it holds no level_progress. Writing now would
  // wipe out the 9, and Save refuses.
  EXPECT_FALSE(early.Save());
  EXPECT_EQ(FilePreferenceStore(dir).GetInt("level_progress"), 9);
  // A deliberate reset may.
  early.DeleteAll();
  // Set again because DeleteAll dropped it along with everything else.
  early.SetInt("last_level", 1);
  EXPECT_TRUE(early.Save());
  EXPECT_FALSE(FilePreferenceStore(dir).HasKey("level_progress"));
}

TEST_F(PrefsTest, SavesFromBeforeTheCheckStillLoad) {
  // No store has saved yet, and WriteAll does not make the folder.
  fs::create_directories(dir);
  // Only one of the four lists and nothing else: the loader has to accept a model without the
  // missing parts.
  WriteAll(dir / "saveData.txt",
           FilePreferenceStore::Scramble(R"({"IntData": [{"Key": "level_progress", "Value": 4}]})",
                                         engine::kDefaultSaveCodeword));
  FilePreferenceStore s(dir);
  EXPECT_EQ(s.loadOutcome(), engine::LoadOutcome::SAVE);
  EXPECT_EQ(s.GetInt("level_progress"), 4);
}

TEST_F(PrefsTest, UnfinishedSavesAreClearedAndSameSavesWriteNothing) {
  SaveTwice(dir);
  WriteAll(dir / "saveData.txt.tmp", "half a fi");
  WriteAll(dir / "saveData.txt.bak.tmp", "half a ba");
  FilePreferenceStore s(dir);
  EXPECT_EQ(s.GetInt("level_progress"), 6);
  EXPECT_FALSE(fs::exists(dir / "saveData.txt.tmp"));
  EXPECT_FALSE(fs::exists(dir / "saveData.txt.bak.tmp"));
  // Saving what the file already holds keeps the older backup.
  const std::string backup = ReadAll(dir / "saveData.txt.bak");
  // Nothing changed since loading, so this succeeds without moving the save into the backup. Had
  // it done so, the backup would hold 6 in place of 5.
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadAll(dir / "saveData.txt.bak"), backup);
}

TEST_F(PrefsTest, ACrashBeforeTheRenameLosesNothing) {
  FilePreferenceStore s(dir);
  s.SetInt("level_progress", 8);
  ASSERT_TRUE(s.Save());
  // The next save died after writing part of its temporary file.
  WriteAll(dir / "saveData.txt.tmp", "half a fi");
  FilePreferenceStore after(dir);
  EXPECT_EQ(after.GetInt("level_progress"), 8);
  // A leftover temporary file is not taken for damage, so nothing is kept aside.
  EXPECT_TRUE(Backups(dir, "saveData.txt").empty());
  after.SetInt("level_progress", 9);
  ASSERT_TRUE(after.Save());
  EXPECT_EQ(FilePreferenceStore(dir).GetInt("level_progress"), 9);
}

TEST_F(PrefsTest, AFailedSaveKeepsTheOldFile) {
  FilePreferenceStore s(dir);
  s.SetInt("level_progress", 8);
  ASSERT_TRUE(s.Save());
  // A folder standing under the temporary file's name makes opening it for writing fail.
  fs::create_directories(dir / "saveData.txt.tmp");  // the temporary file cannot be written
  s.SetInt("level_progress", 9);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(FilePreferenceStore(dir).GetInt("level_progress"), 8);

  WriteAll(dir / "plain-file", "x");
  // A plain file stands where the folder should be. Save has to report this by returning false.
  FilePreferenceStore blocked(dir / "plain-file");  // the folder cannot be made
  blocked.SetInt("a", 1);
  EXPECT_FALSE(blocked.Save());
}

TEST_F(PrefsTest, ValuesJsonCannotHoldDoNotSpoilTheFile) {
  FilePreferenceStore s(dir);
  s.SetInt("level_progress", 3);
  // JSON has no NaN or infinity. The store must drop such a value without making the rest of the
  // file unreadable.
  s.SetFloat("nan", std::nanf(""));
  s.SetFloat("inf", INFINITY);
  s.SetString("bytes", "ok\xff\xfe");
  ASSERT_TRUE(s.Save());
  FilePreferenceStore reread(dir);
  EXPECT_EQ(reread.GetInt("level_progress"), 3);
  EXPECT_FALSE(reread.HasKey("nan"));
  // Only the valid start is pinned, as the two bytes that are not UTF-8 need not come back
  // unchanged.
  EXPECT_EQ(reread.GetString("bytes").substr(0, 2), "ok");
  EXPECT_TRUE(Backups(dir, "saveData.txt").empty());
}

TEST_F(PrefsTest, OneKeyHoldsOneValue) {
  FilePreferenceStore s(dir);
  s.SetInt("k", 1);
  s.SetFloat("k", 2.5f);
  // Setting the float took the key over, so the int getter finds nothing and gives the fallback
  // -1, not the old 1.
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetFloat("k"), 2.5f);
  s.DeleteKey("k");
  EXPECT_FALSE(s.HasKey("k"));
  s.SetBool("b", true);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(PrefsTest, BuiltinStoreIsPlainJsonWithTheSameRobustness) {
  {
    BuiltinPreferenceStore s(dir);
    s.SetInt("mute_state", 1);
    ASSERT_TRUE(s.Save());
  }
  auto model = nlohmann::json::parse(ReadAll(dir / "settings.json"));
  EXPECT_EQ(model["IntData"][0]["Key"], "mute_state");
  EXPECT_EQ(BuiltinPreferenceStore(dir).GetInt("mute_state"), 1);

  // JSON cut off in the middle. There was only one save, so no backup can step in and the key is
  // gone.
  WriteAll(dir / "settings.json", "{\"IntData\": [");
  BuiltinPreferenceStore damaged(dir);
  EXPECT_FALSE(damaged.HasKey("mute_state"));
  EXPECT_EQ(Backups(dir, "settings.json").size(), 1u);
}

TEST_F(PrefsTest, SetUserDataFolderReloadsBothStores) {
  {
    FilePreferenceStore f(dir);
    f.SetInt("last_level", 4);
    ASSERT_TRUE(f.Save());
    BuiltinPreferenceStore b(dir);
    b.SetInt("mute_state_music", 1);
    ASSERT_TRUE(b.Save());
  }
  // Both files were written by separate stores, so the values read below must come from this
  // folder and not from memory.
  Prefs::SetUserDataFolder(dir);
  EXPECT_EQ(Prefs::file().GetInt("last_level"), 4);
  EXPECT_EQ(Prefs::builtin().GetInt("mute_state_music"), 1);
  EXPECT_EQ(Prefs::file().path(), dir / "saveData.txt");
}

}  // namespace
