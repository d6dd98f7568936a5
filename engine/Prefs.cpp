/*
 * Keeps preferences in one map per value type and stores them in files guarded by a hash and a
 * backup. Saving runs Serialize, WithCheck and the store's Encode; loading goes back through
 * Decode, CheckHolds and Parse. FileBackedStore holds the load and save rules, while the derived
 * stores supply the byte encoding and start the first Load from their own constructors. Setters
 * change memory alone, so values reach the disk only through Save. Prefs builds the stores for the
 * current world when they are first asked for.
 */
#include "engine/Prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/DataFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace engine {

const char* const kDefaultSaveCodeword = "tilefold.save/Qm7xR2kLw9Vd4Np1Zc8Hs";

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each 3 bytes into 4 symbols of 6 bits. One byte left over gives two symbols and "==", two
// give three symbols and "=": the single byte "M" (0x4D) splits into 19 and 16 and becomes "TQ==".
// The casts to uint8_t keep bytes above 127 from being sign-extended over their neighbours.
std::string Base64Encode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = (static_cast<uint8_t>(in[i]) << 16) | (static_cast<uint8_t>(in[i + 1]) << 8) |
                 static_cast<uint8_t>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  size_t rest = in.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += rest == 2 ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict: a cut or altered file fails here instead of decoding to garbage.
bool Base64Decode(const std::string& in, std::string& out) {
  out.clear();
  std::string clean;
  for (char c : in) {
    if (c == '\n' || c == '\r') continue;
    clean += c;
  }
  // Counted after line breaks are dropped, so a wrapped text still decodes. An empty text passes
  // and decodes to nothing.
  if (clean.size() % 4 != 0) return false;
  for (size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = clean[i + static_cast<size_t>(k)];
      if (c == '=') {
        // Padding may stand only in the third and fourth places of the last group; a symbol
        // following it is refused below.
        if (i + 4 != clean.size() || k < 2) return false;
        v[k] = 0;
        ++pad;
      } else {
        if (pad > 0) return false;
        v[k] = Base64Value(c);
        if (v[k] < 0) return false;
      }
    }
    uint32_t bits = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                    (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
    // Each "=" takes one byte off the group: "TQ==" gives the bits 0x4D0000 with two pads, so only
    // 0x4D is written.
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(bits & 0xFF);
  }
  return true;
}

// Applying the same key twice gives the input back, so this one function both scrambles and
// unscrambles. The key repeats over longer texts, and a file has to be read with the key it was
// written with.
std::string Xor(const std::string& in, const std::string& key) {
  if (key.empty()) return in;
  std::string out(in);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  return out;
}

// The values of a store, as saved.
struct Values {
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
};

// The maps iterate in key order, so equal values always give equal text; Save relies on this to
// see that nothing changed. The result is one compact object ending in "}", which WithCheck cuts
// off and puts back.
std::string Serialize(const std::map<std::string, int>& ints,
                      const std::map<std::string, float>& floats,
                      const std::map<std::string, std::string>& strings,
                      const std::map<std::string, bool>& bools) {
  json root = json::object();
  auto list = [](const auto& values) {
    json arr = json::array();
    for (const auto& [k, v] : values) arr.push_back({{"Key", k}, {"Value", v}});
    return arr;
  };
  root["StringData"] = list(strings);
  root["IntData"] = list(ints);
  // JSON has no NaN or infinity; such a value would make the whole file unreadable.
  json finite = json::array();
  // The JSON library writes a non-finite number as null, which Parse refuses together with the
  // rest of the file.
  for (const auto& [k, v] : floats) {
    if (std::isfinite(v))
      finite.push_back({{"Key", k}, {"Value", v}});
    else
      Log::Warning("preference \"" + k + "\" is not a finite number and is not saved");
  }
  root["FloatData"] = finite;
  root["BoolData"] = list(bools);
  // Texts that are not valid UTF-8 are saved with replacement characters instead of failing.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The model's last member is "Check", a hash of the text before it: a file cut, emptied or
// altered anywhere is told from a good one. Files from before the check have none.
constexpr std::string_view kCheckMember = ",\"Check\":\"";

// Hashes byte by byte, wrapping at 64 bits, into exactly 16 lowercase hex digits; the 17th place
// in the buffer is for the terminator. CheckHolds depends on that fixed width, and existing saves
// depend on the constants and the order of the two steps.
std::string CheckOf(std::string_view text) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Needs a non-empty object that ends in its closing brace. For example {"IntData":[]} becomes
// {"IntData":[],"Check":"<16 digits>"}, with the hash taken over {"IntData":[] alone.
std::string WithCheck(const std::string& model) {
  const std::string head = model.substr(0, model.size() - 1);  // without the closing brace
  return head + std::string(kCheckMember) + CheckOf(head) + "\"}";
}

bool CheckHolds(std::string_view text) {
  // Quotes inside saved strings are escaped, so a preference's text cannot be mistaken for this
  // member. What follows it must be 16 digits, a quote and a brace, hence the 18 below.
  const size_t at = text.rfind(kCheckMember);
  if (at == std::string_view::npos) return true;
  const std::string_view rest = text.substr(at + kCheckMember.size());
  return rest.size() == 18 && rest.substr(16) == "\"}" &&
         rest.substr(0, 16) == CheckOf(text.substr(0, at));
}

// The model's values; false when the text is not a save model.
bool Parse(const std::string& text, Values& out) {
  out = Values{};
  // The model nests three levels; anything deeper is not one.
  const JsonParse parsed = ParseJson(text, 8);
  const json& root = parsed.value;
  if (!parsed.ok() || !root.is_object()) return false;
  bool ok = true;
  // Walks one list and hands each key and value to `take`, which refuses a wrong type or range. A
  // list that is absent leaves its map empty without failing, whereas one bad item fails the whole
  // text.
  auto each = [&](const char* name, auto&& take) {
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_array()) {
      ok = false;
      return;
    }
    for (const auto& item : *it) {
      // The order of the tests matters: indexing a const object by a key it lacks is undefined, so
      // contains comes first.
      if (!item.is_object() || !item.contains("Key") || !item["Key"].is_string() ||
          !item.contains("Value") || !take(item["Key"].get<std::string>(), item["Value"])) {
        ok = false;
        return;
      }
    }
  };
  each("StringData", [&](const std::string& k, const json& v) {
    if (!v.is_string()) return false;
    out.strings[k] = v.get<std::string>();
    return true;
  });
  each("IntData", [&](const std::string& k, const json& v) {
    if (!v.is_number_integer()) return false;
    int64_t n = v.get<int64_t>();
    // Compared while still 64 bits wide, so 2147483648 is refused instead of being narrowed to
    // another number.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return false;
    out.ints[k] = static_cast<int>(n);
    return true;
  });
  each("FloatData", [&](const std::string& k, const json& v) {
    if (!v.is_number()) return false;
    // Saves hold finite floats only; a value beyond them is not from a save.
    const double d = v.get<double>();
    // Tested after narrowing, since 1e39 is finite as a double but not as a float.
    if (!std::isfinite(static_cast<float>(d))) return false;
    out.floats[k] = static_cast<float>(d);
    return true;
  });
  each("BoolData", [&](const std::string& k, const json& v) {
    if (!v.is_boolean()) return false;
    out.bools[k] = v.get<bool>();
    return true;
  });
  // All or nothing: lists read before the bad one are dropped too.
  if (!ok) out = Values{};
  return ok;
}

Platform& OS() {
  return World::Current().platform();
}

// A save is a few hundred bytes; a file far bigger is not one.
constexpr size_t kMaxSaveBytes = 1 << 20;

// Keeps a bad file next to the save under the first free "<name>.corrupt-<n>".
void KeepAside(const fs::path& path) {
  // Takes the first unused number and tries the rename once; a failed rename is logged and not
  // repeated under another name.
  for (int n = 1; n < 10000; ++n) {
    fs::path backup = path;
    backup += ".corrupt-" + std::to_string(n);
    if (OS().Exists(backup)) continue;
    if (!OS().RenameFile(path, backup)) {
      Log::Error("cannot keep the damaged file " + path.string() + " aside");
    } else {
      Log::Warning("damaged file " + path.string() + " kept as " + backup.string());
    }
    return;
  }
}

// A temporary file left by a save that did not finish (the program was killed).
void RemoveStale(const fs::path& path) {
  if (OS().RemoveFile(path)) Log::Info("removed the unfinished save " + path.string());
}

// DAMAGED covers a file that could not be read or was refused unread, as well as one whose content
// failed to decode, check or parse.
enum class Found { MISSING, GOOD, DAMAGED };

}  // namespace

// ---- PreferenceStore ----
// One key holds one value: writing it under another type replaces the old one.

int PreferenceStore::GetInt(const std::string& key, int def) const {
  // A value held under another type is not converted: the caller gets `def`. The other getters
  // work alike.
  auto it = ints_.find(key);
  return it == ints_.end() ? def : it->second;
}
void PreferenceStore::SetInt(const std::string& key, int v) {
  DeleteKey(key);
  ints_[key] = v;
}
float PreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? def : it->second;
}
void PreferenceStore::SetFloat(const std::string& key, float v) {
  DeleteKey(key);
  floats_[key] = v;
}
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? def : it->second;
}
void PreferenceStore::SetString(const std::string& key, const std::string& v) {
  DeleteKey(key);
  strings_[key] = v;
}
bool PreferenceStore::GetBool(const std::string& key, bool def) const {
  auto it = bools_.find(key);
  return it == bools_.end() ? def : it->second;
}
void PreferenceStore::SetBool(const std::string& key, bool v) {
  DeleteKey(key);
  bools_[key] = v;
}
bool PreferenceStore::HasKey(const std::string& key) const {
  return ints_.count(key) || floats_.count(key) || strings_.count(key) || bools_.count(key);
}
void PreferenceStore::DeleteKey(const std::string& key) {
  ints_.erase(key);
  floats_.erase(key);
  strings_.erase(key);
  bools_.erase(key);
}
void PreferenceStore::DeleteAll() {
  ints_.clear();
  floats_.clear();
  strings_.clear();
  bools_.clear();
  // Marks the emptiness as asked for, which lets the next Save replace a file this store never
  // read.
  wiped_ = true;
}

// ---- FileBackedStore ----

FileBackedStore::FileBackedStore(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

// Decodes, checks the hash and parses before touching any member, so a bad file leaves the current
// values as they were. With `take` false it only answers whether the bytes are a good save, which
// is how Save examines the file on disk.
bool FileBackedStore::Read(const std::string& bytes, bool take) {
  std::string text;
  Values v;
  if (!Decode(bytes, text) || !CheckHolds(text) || !Parse(text, v)) return false;
  if (!take) return true;
  ints_ = std::move(v.ints);
  floats_ = std::move(v.floats);
  strings_ = std::move(v.strings);
  bools_ = std::move(v.bools);
  return true;
}

void FileBackedStore::Load() {
  RemoveStale(folder_ / (fileName_ + ".tmp"));
  RemoveStale(folder_ / (fileName_ + ".bak.tmp"));
  DeleteAll();
  // DeleteAll has just set the flag; clearing the maps for a load is no request to wipe the save,
  // so it must be reset after that call.
  wiped_ = false;
  known_.clear();
  auto find = [this](const fs::path& file, std::string& bytes) {
    const DataFileStatus status = ReadDataFile(file, kMaxSaveBytes, bytes);
    if (status == DataFileStatus::MISSING) return Found::MISSING;
    if (status == DataFileStatus::OK && Read(bytes, true)) return Found::GOOD;
    // Moving the bad file away preserves it, since a later Save would write to the same name.
    KeepAside(file);
    return Found::DAMAGED;
  };
  std::string bytes;
  const Found main = find(path(), bytes);
  if (main == Found::GOOD) {
    outcome_ = LoadOutcome::SAVE;
    // Set only when the main file was read. After a backup load it stays empty, and the outcome
    // BACKUP is what allows Save to go on.
    known_ = bytes;
    return;
  }
  const Found backup = find(backupPath(), bytes);
  if (backup == Found::GOOD) {
    outcome_ = LoadOutcome::BACKUP;
    Log::Warning(path().string() + " was missing or damaged; its backup was read instead");
    return;
  }
  // FRESH needs both files to be missing. A damaged save without any backup is therefore LOST, not
  // a first start.
  outcome_ =
      main == Found::MISSING && backup == Found::MISSING ? LoadOutcome::FRESH : LoadOutcome::LOST;
  if (outcome_ == LoadOutcome::LOST)
    Log::Error(path().string() + " and its backup were damaged; starting from defaults");
}

bool FileBackedStore::Save() {
  const std::string bytes = Encode(WithCheck(Serialize(ints_, floats_, strings_, bools_)));
  std::string onDisk;
  // Only a main file that still reads as good may become the backup; otherwise a damaged one would
  // replace the last good copy.
  const bool mainGood =
      ReadDataFile(path(), kMaxSaveBytes, onDisk) == DataFileStatus::OK && Read(onDisk, false);
  if (mainGood && onDisk != bytes) {
    // Values that began from defaults never replace a save this store has not read.
    const bool fromDefaults =
        known_.empty() && (outcome_ == LoadOutcome::FRESH || outcome_ == LoadOutcome::LOST);
    if (fromDefaults && !wiped_) {
      Log::Error("not saving over " + path().string() + ": it holds a save that was never read");
      return false;
    }
    // The old save becomes the backup before the new one is written. Failing here only warns, and
    // the save itself still goes ahead.
    if (!OS().WriteFileAtomically(folder_, fileName_ + ".bak", onDisk))
      Log::Warning("the backup " + backupPath().string() + " could not be written");
  }
  // Unchanged bytes are not written again. When writing fails, known_ and wiped_ keep their
  // values, so the next attempt is judged by the same rules.
  if (onDisk != bytes && !OS().WriteFileAtomically(folder_, fileName_, bytes)) return false;
  known_ = bytes;
  wiped_ = false;
  return true;
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, std::string fileName,
                                         std::string codeword)
    : FileBackedStore(std::move(folder), std::move(fileName)), codeword_(std::move(codeword)) {
  // Called from this body because Decode needs codeword_ and, during the base constructor, virtual
  // calls would not yet reach this class.
  FilePreferenceStore::Load();
}

std::string FilePreferenceStore::Scramble(const std::string& plain, const std::string& codeword) {
  return Base64Encode(Xor(plain, codeword));
}

std::string FilePreferenceStore::Unscramble(const std::string& scrambled,
                                            const std::string& codeword) {
  std::string bytes;
  // Bad input and scrambled empty text both come back as "". Decode keeps them apart through its
  // result.
  if (!Base64Decode(scrambled, bytes)) return "";
  return Xor(bytes, codeword);
}

std::string FilePreferenceStore::Encode(const std::string& text) const {
  return Scramble(text, codeword_);
}

bool FilePreferenceStore::Decode(const std::string& bytes, std::string& text) const {
  std::string raw;
  if (!Base64Decode(bytes, raw)) return false;
  text = Xor(raw, codeword_);
  return true;
}

// ---- BuiltinPreferenceStore ----

BuiltinPreferenceStore::BuiltinPreferenceStore(std::filesystem::path folder, std::string fileName)
    : FileBackedStore(std::move(folder), std::move(fileName)) {
  BuiltinPreferenceStore::Load();
}

// Accepts any bytes, leaving it to the hash and the parser to turn down a damaged file.
bool BuiltinPreferenceStore::Decode(const std::string& bytes, std::string& text) const {
  text = bytes;
  return true;
}

// ---- Prefs ----

namespace {

struct PrefsState {
  std::optional<fs::path> folder;
  std::unique_ptr<FilePreferenceStore> file;
  std::unique_ptr<BuiltinPreferenceStore> builtin;
};

// The state belongs to the current world, so switching worlds also switches the folder and both
// stores.
PrefsState& P() {
  return World::Current().Module<PrefsState>(internal::ModuleId::PREFS);
}

}  // namespace

std::filesystem::path Prefs::UserDataFolder() {
  if (P().folder) return *P().folder;
  return PlayerDataFolder();
}

std::filesystem::path Prefs::PlayerDataFolder() {
  return OS().DataFolder();
}

// An empty folder returns to the platform's own. The folder is settled before the stores are built
// because their constructors load from it at once. Both old stores are replaced without a Save
// here, and references earlier handed out by file() or builtin() end with them.
void Prefs::SetUserDataFolder(std::filesystem::path folder) {
  auto& p = P();
  if (folder.empty())
    p.folder.reset();
  else
    p.folder = std::move(folder);
  p.file = std::make_unique<FilePreferenceStore>(UserDataFolder());
  p.builtin = std::make_unique<BuiltinPreferenceStore>(UserDataFolder());
}

FilePreferenceStore& Prefs::file() {
  auto& p = P();
  // The first use reads the disk, since building the store loads it; later calls return the same
  // object until SetUserDataFolder replaces it.
  if (!p.file) p.file = std::make_unique<FilePreferenceStore>(UserDataFolder());
  return *p.file;
}

BuiltinPreferenceStore& Prefs::builtin() {
  auto& p = P();
  if (!p.builtin) p.builtin = std::make_unique<BuiltinPreferenceStore>(UserDataFolder());
  return *p.builtin;
}

}  // namespace engine
