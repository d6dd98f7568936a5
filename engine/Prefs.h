// Key-value preference stores. Writes are atomic (temporary file, then rename). A missing,
// unreadable or corrupted file reads as defaults; a corrupted file is kept aside as a backup.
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
  void DeleteAll();
  virtual bool Save() = 0;  // false when the write failed (the old file is kept)
  virtual void Load() = 0;

 protected:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
  std::map<std::string, bool> bools_;
};

// The save file: a JSON model with the lists "StringData", "IntData", "FloatData" and
// "BoolData" of {"Key", "Value"} items, scrambled with the codeword.
class FilePreferenceStore : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::filesystem::path folder, std::string fileName = "saveData.txt",
                               std::string codeword = kDefaultSaveCodeword);
  bool Save() override;
  void Load() override;
  std::filesystem::path path() const { return folder_ / fileName_; }

  // Reversible and keyed; the result is never readable as JSON. Unscramble gives "" for text
  // that no scramble produced.
  static std::string Scramble(const std::string& plain, const std::string& codeword);
  static std::string Unscramble(const std::string& scrambled, const std::string& codeword);

 private:
  std::filesystem::path folder_;
  std::string fileName_;
  std::string codeword_;
};

// The platform's own store (device and sound settings): a plain JSON file of its own.
class BuiltinPreferenceStore : public PreferenceStore {
 public:
  explicit BuiltinPreferenceStore(std::filesystem::path folder,
                                  std::string fileName = "settings.json");
  bool Save() override;
  void Load() override;
  std::filesystem::path path() const { return folder_ / fileName_; }

 private:
  std::filesystem::path folder_;
  std::string fileName_;
};

class Prefs {
 public:
  // $TILEFOLD_DATA_DIR, else $XDG_DATA_HOME/tilefold, else ~/.local/share/tilefold.
  static std::filesystem::path UserDataFolder();
  // Tests; reloads both stores. An empty path goes back to the folder named above.
  static void SetUserDataFolder(std::filesystem::path folder);
  static FilePreferenceStore& file();
  static BuiltinPreferenceStore& builtin();
};

}  // namespace engine
