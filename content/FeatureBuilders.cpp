/*
 * Reads typed values out of level-file JSON and gathers what is wrong with them as a list of
 * LevelErrors. Each reader looks its key up with Member, checks type and range, and writes `out`
 * only once the value has passed. Faults go through an ErrorSink, which adds the file and the JSON
 * path and caps the shared list. Reading goes on after a fault, so one pass can report several.
 */
#include "content/FeatureBuilders.h"

#include <cmath>
#include <cstdint>

#include "engine/DataFile.h"

namespace content {

namespace {

// The pointer leads into `obj` itself, so it holds only as long as `obj` lives unchanged. Null
// stands both for a missing key and for an `obj` that is no object.
const nlohmann::json* Member(const nlohmann::json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string(key));
  return it == obj.end() ? nullptr : &*it;
}

const char* TypeName(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

// The result is false whether or not an error is reported, so a reader can return it directly as
// "nothing written".
bool Missing(std::string_view key, ErrorSink& errors, bool required) {
  if (required) errors.Error(key, "missing required field");
  return false;
}

// Coordinates, angles and sizes in level files stay well inside what a float holds exactly
// enough for the grid's rounding.
constexpr double kMaxMagnitude = 1e6;

// The limit itself is allowed: 1000000 and -1000000 pass, 1000000.5 does not.
bool InRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxMagnitude;
}

void OutOfRange(ErrorSink& at, const std::string& found) {
  at.Error("number out of range: " + found + " (at most 1000000 either way)");
}

void Mistyped(std::string_view key, const char* expected, const nlohmann::json& v,
              ErrorSink& errors) {
  errors.Error(key, std::string("expected ") + expected + ", found " + TypeName(v));
}

}  // namespace

// An empty path drops its separator too, which gives "file: message".
std::string LevelError::ToString() const {
  std::string s = file;
  s += ": ";
  if (!path.empty()) {
    s += path;
    s += ": ";
  }
  s += message;
  return s;
}

ErrorSink::ErrorSink(std::string file, std::string basePath, std::vector<LevelError>* out)
    : file_(std::move(file)), path_(std::move(basePath)), out_(out) {}

void ErrorSink::Error(const std::string& message) {
  // A file can hold millions of faults; the first ones are enough to mend it.
  constexpr size_t kMaxErrors = 100;
  // Errors 1 to 100 are stored as they are, the 101st becomes the closing note, and the size of
  // 101 then stops the rest. From there count() no longer grows. A sink without a list drops
  // everything.
  if (!out_ || out_->size() > kMaxErrors) return;
  if (out_->size() < kMaxErrors)
    out_->push_back({file_, path_, message});
  else
    out_->push_back({file_, "", "more errors follow, not listed"});
}

void ErrorSink::Error(std::string_view key, const std::string& message) {
  At(key).Error(message);
}

void ErrorSink::Error(size_t index, const std::string& message) {
  At(index).Error(message);
}

// The new sink has a longer path and the same list; this one stays as it was. The list is held by
// pointer, so it has to outlive every sink made from it.
ErrorSink ErrorSink::At(std::string_view key) const {
  return ErrorSink(file_, path_ + "/" + engine::JsonPointerToken(key), out_);
}

ErrorSink ErrorSink::At(size_t index) const {
  return ErrorSink(file_, path_ + "/" + std::to_string(index), out_);
}

bool ReadBool(const nlohmann::json& obj, std::string_view key, bool& out, ErrorSink& errors,
              bool required) {
  const nlohmann::json* v = Member(obj, key);
  if (!v) return Missing(key, errors, required);
  if (!v->is_boolean()) {
    Mistyped(key, "true or false", *v, errors);
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ReadInt(const nlohmann::json& obj, std::string_view key, int& out, ErrorSink& errors,
             bool required) {
  const nlohmann::json* v = Member(obj, key);
  if (!v) return Missing(key, errors, required);
  // The check is on how the number is written: 3 passes, while 3.0 is stored as a floating-point
  // number and is refused.
  if (!v->is_number_integer()) {
    Mistyped(key, "a whole number", *v, errors);
    return false;
  }
  const auto value = v->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) {
    errors.Error(key, "number out of range: " + v->dump());
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadFloat(const nlohmann::json& obj, std::string_view key, float& out, ErrorSink& errors,
               bool required) {
  const nlohmann::json* v = Member(obj, key);
  if (!v) return Missing(key, errors, required);
  // Whole numbers are accepted here as well, so 3 and 3.0 read alike.
  if (!v->is_number()) {
    Mistyped(key, "a number", *v, errors);
    return false;
  }
  const double value = v->get<double>();
  // Tested as a double, before the narrowing to float below.
  if (!InRange(value)) {
    ErrorSink at = errors.At(key);
    OutOfRange(at, v->dump());
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool ReadString(const nlohmann::json& obj, std::string_view key, std::string& out,
                ErrorSink& errors, bool required) {
  const nlohmann::json* v = Member(obj, key);
  if (!v) return Missing(key, errors, required);
  if (!v->is_string()) {
    Mistyped(key, "a string", *v, errors);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ReadVector3(const nlohmann::json& obj, std::string_view key, engine::Vector3& out,
                 ErrorSink& errors, bool required) {
  const nlohmann::json* v = Member(obj, key);
  if (!v) return Missing(key, errors, required);
  // A wrong length is reported like a wrong type, at the array's own key.
  if (!v->is_array() || v->size() != 3) {
    Mistyped(key, "an array of three numbers", *v, errors);
    return false;
  }
  float c[3] = {0, 0, 0};
  ErrorSink at = errors.At(key);
  // The loop goes on after a bad component, so [1, "a", null] gives two errors, at indices 1 and
  // 2. `out` is then left whole, without the good first number.
  bool ok = true;
  for (size_t i = 0; i < 3; ++i) {
    const auto& e = (*v)[i];
    if (!e.is_number()) {
      at.Error(i, std::string("expected a number, found ") + TypeName(e));
      ok = false;
      continue;
    }
    if (!InRange(e.get<double>())) {
      ErrorSink element = at.At(i);
      OutOfRange(element, e.dump());
      ok = false;
      continue;
    }
    c[i] = static_cast<float>(e.get<double>());
  }
  if (!ok) return false;
  out = {c[0], c[1], c[2]};
  return true;
}

void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> known,
               ErrorSink& errors) {
  // Anything but an object passes without a report, so a tile with no settings is fine here.
  if (!obj.is_object()) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool found = false;
    // An exact comparison that respects case: "Arms" is unknown where "arms" is known.
    for (std::string_view k : known) found = found || k == it.key();
    if (!found) errors.Error(it.key(), "unknown field");
  }
}

}  // namespace content
