// Key-value preference stores kept in files.
//
// A save never breaks: writes are atomic (a temporary file, then a rename), the save before the
// current one is kept beside it as "<name>.bak", and each file carries a check of its content,
// so a cut, emptied or altered file is seen as damaged. Loading takes the main file, else the
// backup; damaged files are kept aside as "<name>.corrupt-<n>", never deleted. loadOutcome()
// tells whether the values came from the save, from the backup, or were lost.
//
//   FilePreferenceStore& save = Prefs::file();
//   if (save.loadOutcome() == LoadOutcome::BACKUP) ...  // tell the player
//   save.SetInt("level_progress", 3);
//   save.Save();
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

// The codeword that scrambles the save file. A setting: the value lives here only.
extern const char* const kDefaultSaveCodeword;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int v);
  float GetFloat(const std::string& key, float def = 0) const;
  void SetFloat(const std::string& key, float v);
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetString(const std::string& key, const std::string& v);
  bool GetBool(const std::string& key, bool def = false) const;
  void SetBool(const std::string& key, bool v);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // A deliberate reset: the next save may replace whatever the file holds.
  void DeleteAll();
  virtual bool Save() = 0;  // false when the write failed (the old file is kept)
  virtual void Load() = 0;

 protected:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
  std::map<std::string, bool> bools_;
  bool wiped_ = false;  // DeleteAll was called since the last load or save
};

// Where the values of the last Load came from.
enum class LoadOutcome {
  FRESH,   // there was no save yet: defaults
  SAVE,    // the save file
  BACKUP,  // the save was missing or damaged; the backup beside it was good
  LOST,    // the save and its backup were damaged or missing: defaults (the damaged ones kept)
};

// A store in a file "<folder>/<name>" with its backup "<name>.bak".
class FileBackedStore : public PreferenceStore {
 public:
  bool Save() override;
  void Load() override;
  std::filesystem::path path() const { return folder_ / fileName_; }
  std::filesystem::path backupPath() const { return folder_ / (fileName_ + ".bak"); }
  LoadOutcome loadOutcome() const { return outcome_; }

 protected:
  FileBackedStore(std::filesystem::path folder, std::string fileName);
  // The file's bytes from the checked model text and back; Decode is false for bytes that
  // Encode cannot have made.
  virtual std::string Encode(const std::string& text) const = 0;
  virtual bool Decode(const std::string& bytes, std::string& text) const = 0;

 private:
  // Whether the bytes are a whole, good save; with `take` its values replace the store's.
  bool Read(const std::string& bytes, bool take);

  std::filesystem::path folder_;
  std::string fileName_;
  LoadOutcome outcome_ = LoadOutcome::FRESH;
  // The main file as this store last read or wrote it; empty when it began from defaults.
  std::string known_;
};

// The save file: a JSON model with the lists "StringData", "IntData", "FloatData" and
// "BoolData" of {"Key", "Value"} items and the check "Check", scrambled with the codeword.
class FilePreferenceStore : public FileBackedStore {
 public:
  explicit FilePreferenceStore(std::filesystem::path folder, std::string fileName = "saveData.txt",
                               std::string codeword = kDefaultSaveCodeword);

  // Reversible and keyed; the result is never readable as JSON. Unscramble gives "" for text
  // that no scramble produced.
  static std::string Scramble(const std::string& plain, const std::string& codeword);
  static std::string Unscramble(const std::string& scrambled, const std::string& codeword);

 protected:
  std::string Encode(const std::string& text) const override;
  bool Decode(const std::string& bytes, std::string& text) const override;

 private:
  std::string codeword_;
};

// The platform's own store (device and sound settings): a plain JSON file of its own.
class BuiltinPreferenceStore : public FileBackedStore {
 public:
  explicit BuiltinPreferenceStore(std::filesystem::path folder,
                                  std::string fileName = "settings.json");

 protected:
  std::string Encode(const std::string& text) const override { return text; }
  bool Decode(const std::string& bytes, std::string& text) const override;
};

// The current world's stores. Files go through the world's platform (engine/Platform.h).
class Prefs {
 public:
  // The folder set below, else the player's own (PlayerDataFolder).
  static std::filesystem::path UserDataFolder();
  // Where the platform keeps the player's progress.
  static std::filesystem::path PlayerDataFolder();
  // Tests and tools; reloads both stores. An empty path goes back to the player's folder.
  static void SetUserDataFolder(std::filesystem::path folder);
  static FilePreferenceStore& file();
  static BuiltinPreferenceStore& builtin();
};

}  // namespace engine
