#include "engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/Log.h"

namespace engine {

const char* const kDefaultSaveCodeword = "tilefold.save/Qm7xR2kLw9Vd4Np1Zc8Hs";

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
  if (clean.size() % 4 != 0) return false;
  for (size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = clean[i + static_cast<size_t>(k)];
      if (c == '=') {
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
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(bits & 0xFF);
  }
  return true;
}

std::string Xor(const std::string& in, const std::string& key) {
  if (key.empty()) return in;
  std::string out(in);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  return out;
}

struct Model {
  std::map<std::string, int>& ints;
  std::map<std::string, float>& floats;
  std::map<std::string, std::string>& strings;
  std::map<std::string, bool>& bools;
};

std::string Serialize(const Model& m) {
  json root = json::object();
  auto list = [](const auto& values) {
    json arr = json::array();
    for (const auto& [k, v] : values) arr.push_back({{"Key", k}, {"Value", v}});
    return arr;
  };
  root["StringData"] = list(m.strings);
  root["IntData"] = list(m.ints);
  // JSON has no NaN or infinity; such a value would make the whole file unreadable.
  json floats = json::array();
  for (const auto& [k, v] : m.floats) {
    if (std::isfinite(v))
      floats.push_back({{"Key", k}, {"Value", v}});
    else
      Log::Warning("preference \"" + k + "\" is not a finite number and is not saved");
  }
  root["FloatData"] = floats;
  root["BoolData"] = list(m.bools);
  // Texts that are not valid UTF-8 are saved with replacement characters instead of failing.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Fills the model from the text; false (model left empty) when it is not a save model.
bool Parse(const std::string& text, const Model& m) {
  m.ints.clear();
  m.floats.clear();
  m.strings.clear();
  m.bools.clear();
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  bool ok = true;
  auto each = [&](const char* name, auto&& take) {
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_array()) {
      ok = false;
      return;
    }
    for (const auto& item : *it) {
      if (!item.is_object() || !item.contains("Key") || !item["Key"].is_string() ||
          !item.contains("Value") || !take(item["Key"].get<std::string>(), item["Value"])) {
        ok = false;
        return;
      }
    }
  };
  each("StringData", [&](const std::string& k, const json& v) {
    if (!v.is_string()) return false;
    m.strings[k] = v.get<std::string>();
    return true;
  });
  each("IntData", [&](const std::string& k, const json& v) {
    if (!v.is_number_integer()) return false;
    int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return false;
    m.ints[k] = static_cast<int>(n);
    return true;
  });
  each("FloatData", [&](const std::string& k, const json& v) {
    if (!v.is_number()) return false;
    m.floats[k] = v.get<float>();
    return true;
  });
  each("BoolData", [&](const std::string& k, const json& v) {
    if (!v.is_boolean()) return false;
    m.bools[k] = v.get<bool>();
    return true;
  });
  if (!ok) {
    m.ints.clear();
    m.floats.clear();
    m.strings.clear();
    m.bools.clear();
  }
  return ok;
}

bool WriteAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Temporary file in the same folder, flushed to the disk, then renamed over the old file: a
// crash at any point leaves either the old file or the new one, whole.
bool WriteAtomically(const fs::path& folder, const std::string& name, const std::string& content) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    Log::Error("cannot create the save folder " + folder.string());
    return false;
  }
  fs::path target = folder / name;
  fs::path tmp = folder / (name + ".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + tmp.string());
    return false;
  }
  bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    Log::Error("saving " + target.string() + " failed; the previous file is kept");
    return false;
  }
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

enum class ReadResult { MISSING, OK, UNREADABLE };

ReadResult ReadFile(const fs::path& path, std::string& out) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) return ReadResult::MISSING;
  if (status.type() != fs::file_type::regular) return ReadResult::UNREADABLE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::UNREADABLE;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return ReadResult::UNREADABLE;
  out = buf.str();
  return ReadResult::OK;
}

// Keeps a bad file next to the save under the first free "<name>.corrupt-<n>".
void KeepAside(const fs::path& path) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path backup = path;
    backup += ".corrupt-" + std::to_string(n);
    if (fs::exists(backup, ec)) continue;
    fs::rename(path, backup, ec);
    if (ec) {
      Log::Error("cannot keep the damaged file " + path.string() + " aside");
    } else {
      Log::Warning("damaged file " + path.string() + " kept as " + backup.string());
    }
    return;
  }
}

// Missing: defaults. Unreadable or not a save model: defaults, and the file kept aside.
template <class Decode>
void LoadInto(const fs::path& path, const Model& m, Decode decode) {
  std::string raw;
  ReadResult r = ReadFile(path, raw);
  if (r == ReadResult::MISSING) {
    Parse("{}", m);
    return;
  }
  std::string text;
  if (r == ReadResult::OK && decode(raw, text) && Parse(text, m)) return;
  Parse("{}", m);
  KeepAside(path);
}

template <class Map>
void EraseFrom(Map& map, const std::string& key) {
  map.erase(key);
}

}  // namespace

// ---- PreferenceStore ----
// One key holds one value: writing it under another type replaces the old one.

int PreferenceStore::GetInt(const std::string& key, int def) const {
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
  EraseFrom(ints_, key);
  EraseFrom(floats_, key);
  EraseFrom(strings_, key);
  EraseFrom(bools_, key);
}
void PreferenceStore::DeleteAll() {
  ints_.clear();
  floats_.clear();
  strings_.clear();
  bools_.clear();
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, std::string fileName,
                                         std::string codeword)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), codeword_(std::move(codeword)) {
  FilePreferenceStore::Load();
}

std::string FilePreferenceStore::Scramble(const std::string& plain, const std::string& codeword) {
  return Base64Encode(Xor(plain, codeword));
}

std::string FilePreferenceStore::Unscramble(const std::string& scrambled,
                                            const std::string& codeword) {
  std::string bytes;
  if (!Base64Decode(scrambled, bytes)) return "";
  return Xor(bytes, codeword);
}

bool FilePreferenceStore::Save() {
  Model m{ints_, floats_, strings_, bools_};
  return WriteAtomically(folder_, fileName_, Scramble(Serialize(m), codeword_));
}

void FilePreferenceStore::Load() {
  Model m{ints_, floats_, strings_, bools_};
  LoadInto(path(), m, [this](const std::string& raw, std::string& text) {
    std::string bytes;
    if (!Base64Decode(raw, bytes)) return false;
    text = Xor(bytes, codeword_);
    return true;
  });
}

// ---- BuiltinPreferenceStore ----

BuiltinPreferenceStore::BuiltinPreferenceStore(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {
  BuiltinPreferenceStore::Load();
}

bool BuiltinPreferenceStore::Save() {
  Model m{ints_, floats_, strings_, bools_};
  return WriteAtomically(folder_, fileName_, Serialize(m));
}

void BuiltinPreferenceStore::Load() {
  Model m{ints_, floats_, strings_, bools_};
  LoadInto(path(), m, [](const std::string& raw, std::string& text) {
    text = raw;
    return true;
  });
}

// ---- Prefs ----

namespace {

struct PrefsState {
  std::optional<fs::path> folder;
  std::unique_ptr<FilePreferenceStore> file;
  std::unique_ptr<BuiltinPreferenceStore> builtin;
};

PrefsState& P() {
  static PrefsState p;
  return p;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::filesystem::path Prefs::UserDataFolder() {
  if (P().folder) return *P().folder;
  if (auto dir = Env("TILEFOLD_DATA_DIR"); !dir.empty()) return dir;
  if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "tilefold";
  if (auto home = Env("HOME"); !home.empty()) return fs::path(home) / ".local/share/tilefold";
  return fs::path(".") / "tilefold";
}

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
  if (!p.file) p.file = std::make_unique<FilePreferenceStore>(UserDataFolder());
  return *p.file;
}

BuiltinPreferenceStore& Prefs::builtin() {
  auto& p = P();
  if (!p.builtin) p.builtin = std::make_unique<BuiltinPreferenceStore>(UserDataFolder());
  return *p.builtin;
}

}  // namespace engine
