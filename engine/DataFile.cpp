/*
 * Reads files through the current world's platform and parses JSON under limits. ParseJson feeds
 * parser events to a builder that keeps a stack of open containers and stops the parse by
 * returning false. The fault and its path land in the JsonParse, where a non-empty error is what
 * marks failure.
 */
#include "engine/DataFile.h"

#include <utility>
#include <vector>

#include "engine/World.h"

namespace engine {

using nlohmann::json;

DataFileStatus ReadDataFile(const std::filesystem::path& path, size_t maxBytes, std::string& out) {
  return World::Current().platform().ReadFile(path, maxBytes, out);
}

const char* DescribeDataFileStatus(DataFileStatus status) {
  switch (status) {
    case DataFileStatus::OK:
      return "read";
    case DataFileStatus::MISSING:
      return "cannot open the file: it does not exist";
    case DataFileStatus::NOT_REGULAR:
      return "cannot open the file: not a regular file";
    case DataFileStatus::TOO_LARGE:
      return "file too large";
    case DataFileStatus::UNREADABLE:
      // Shares the final return, which also serves a value outside the enum.
      break;
  }
  return "cannot open the file: it cannot be read";
}

// Works in one pass, so the "~" of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string JsonPointerToken(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

namespace {

// Builds the value as the library's own parser does, one event at a time, refusing deep
// nesting and repeated keys before they are stored.
class LimitedDomBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  LimitedDomBuilder(JsonParse& result, int maxNesting) : result_(result), max_(maxNesting) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
  bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }

  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& k) {
    json& object = *open_.back().value;
    // Must come before object[k], which inserts a missing key and so would hide the repeat.
    if (object.contains(k)) {
      // Leaves out the innermost level, whose stored key is the previous member:
      // {"a":{"b":1,"b":2}} reports "/a/b".
      Fail(Path(open_.size() - 1) + "/" + JsonPointerToken(k),
           "duplicate key \"" + k + "\" (only one may be given)");
      return false;
    }
    open_.back().key = k;
    slot_ = &object[k];
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    Fail("", std::string("malformed JSON: ") + e.what());
    return false;
  }

 private:
  struct Level {
    // Points into the parent container. It stays valid because the parent gains no element until
    // this level closes.
    json* value;
    std::string key;  // the member being read, for objects
  };

  // Stores the value as the root, as a new array element or in the slot made by key(), and returns
  // where it now lives so that Open can fill it.
  json* Put(json v) {
    if (open_.empty()) {
      result_.value = std::move(v);
      return &result_.value;
    }
    json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  bool Open(json container) {
    // Placed before the depth check so that Path can count it: with a cap of 2, "[[[" reports
    // "/0/0".
    json* at = Put(std::move(container));
    if (static_cast<int>(open_.size()) >= max_) {
      Fail(Path(open_.size()), "nested deeper than " + std::to_string(max_) + " levels");
      return false;
    }
    open_.push_back({at, {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  // The pointer to the member or element being read at each of the first `levels` levels.
  std::string Path(size_t levels) const {
    std::string p;
    for (size_t i = 0; i < levels; ++i) {
      const json& v = *open_[i].value;
      p += "/";
      // The element being read is the last one stored, hence size minus one.
      p += v.is_array() ? std::to_string(v.size() - 1) : JsonPointerToken(open_[i].key);
    }
    return p;
  }

  void Fail(std::string path, std::string message) {
    // The first fault wins; later ones would overwrite its path.
    if (!result_.error.empty()) return;
    result_.path = std::move(path);
    result_.error = std::move(message);
  }

  JsonParse& result_;
  const int max_;
  std::vector<Level> open_;
  json* slot_ = nullptr;
};

}  // namespace

// A cap of 0 refuses objects and arrays but still accepts a bare number or string.
JsonParse ParseJson(std::string_view text, int maxNesting) {
  JsonParse result;
  LimitedDomBuilder builder(result, maxNesting);
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
  // ok() looks at the error text alone, so a failed parse must leave some.
  if (!ok && result.error.empty()) result.error = "malformed JSON";
  // Drops the half-built value, so callers cannot use part of a refused text.
  if (!result.ok()) result.value = json();
  return result;
}

}  // namespace engine
