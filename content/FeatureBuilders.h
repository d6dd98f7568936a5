// Feature types of the level files, and the reads their checks are written with.
//
// A tile in a level file names its feature type ("featureType": "SYMBOLS") and may carry the
// feature's own settings ("feature": {...}). Each feature type is one FeatureRegistration in
// the catalogue (content/Catalogue.h): the game's EFeatureType member it stands for, its name
// in the files, and
//   validate(settings, errors): checks the settings; runs for every tile of the file before
//     anything is built, touches no scene. Every problem goes to `errors`, whose path is the
//     tile's "/feature": report at a key below it (errors.Error("symbolType", "...")).
//   build(tile, holder, settings, errors): puts the feature on the tile. `tile` carries the
//     TileScript (its fields from the file are set), `holder` is the tile's feature holder
//     object (named "Feature", carrying FeatureContainer). The builder creates the feature's
//     own object as a child of the holder ("Symbol", "Rotator", ...), adds exactly one
//     component implementing IFeature there and any parts below it, so that the tile is three
//     levels above a feature's collider child (tile -> holder -> feature -> collider).
//     Build runs inside the level's build scope: no Awake has run yet.
//   touch: what a press and a click on the tile do beyond what every tile does
//     (game/input/FeatureTouch.h); the loader gives it to the tile's touch collider.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"
#include "game/input/FeatureTouch.h"

namespace content {

// One problem in a level file: the file, the place in it as a JSON pointer
// ("/groups/0/tiles/2/feature/symbolType"; "" for the whole file) and what is wrong.
struct LevelError {
  std::string file;
  std::string path;
  std::string message;
  std::string ToString() const;  // "levels/1x.json: /groups/0/tiles/2: unknown ..."
};

// Collects errors under a base path; builders report relative to their own JSON object.
// Sinks made with At() share one error list.
class ErrorSink {
 public:
  ErrorSink(std::string file, std::string basePath, std::vector<LevelError>* out);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  // At the base path itself.
  void Error(const std::string& message);
  // At a key or an index below the base path.
  void Error(std::string_view key, const std::string& message);
  void Error(size_t index, const std::string& message);
  ErrorSink At(std::string_view key) const;
  ErrorSink At(size_t index) const;
  // Errors reported so far through any sink sharing the list.
  size_t count() const { return out_ ? out_->size() : 0; }

 private:
  std::string file_;
  std::string path_;
  std::vector<LevelError>* out_;
};

struct FeatureRegistration {
  game::EFeatureType type = game::EFeatureType::NONE;
  std::string name;  // "SYMBOLS": the EFeatureType member's name
  std::function<void(const nlohmann::json& settings, ErrorSink& errors)> validate;
  std::function<void(engine::GameObject& tile, engine::GameObject& holder,
                     const nlohmann::json& settings, ErrorSink& errors)>
      build;
  game::FeatureTouch touch;
};

// Typed reads for validators and builders. `obj` must be an object (a null `obj` reads as
// empty). A missing key leaves `out` and is an error only when `required`; a present key of
// the wrong type or value is always an error. They return true when `out` was written.
bool ReadBool(const nlohmann::json& obj, std::string_view key, bool& out, ErrorSink& errors,
              bool required = false);
bool ReadInt(const nlohmann::json& obj, std::string_view key, int& out, ErrorSink& errors,
             bool required = false);
bool ReadFloat(const nlohmann::json& obj, std::string_view key, float& out, ErrorSink& errors,
               bool required = false);
bool ReadString(const nlohmann::json& obj, std::string_view key, std::string& out,
                ErrorSink& errors, bool required = false);
// [x, y, z] of numbers.
bool ReadVector3(const nlohmann::json& obj, std::string_view key, engine::Vector3& out,
                 ErrorSink& errors, bool required = false);
// Checks that `obj` has only the given keys; reports each other key as unknown.
void CheckKeys(const nlohmann::json& obj, std::initializer_list<std::string_view> known,
               ErrorSink& errors);

// Enumeration members by name, as the level files spell them ("CIRCLE", "ICE").
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

// A table is any range of EnumName<E> (a C array of them, a std::span, ...).
// The names of a table joined for messages: "NONE, CIRCLE, SQUARE".
template <class E = void, class Table>
std::string EnumNameList(const Table& table) {
  std::string s;
  for (const auto& e : table) {
    if (!s.empty()) s += ", ";
    s += e.name;
  }
  return s;
}

template <class E, class Table>
bool ParseEnumName(std::string_view name, const Table& table, E& out) {
  for (const auto& e : table) {
    if (e.name == name) {
      out = e.value;
      return true;
    }
  }
  return false;
}

template <class E, class Table>
std::string_view EnumToName(E value, const Table& table) {
  for (const auto& e : table)
    if (e.value == value) return e.name;
  return "?";
}

template <class E, class Table>
bool ReadEnum(const nlohmann::json& obj, std::string_view key, E& out, const Table& table,
              ErrorSink& errors, bool required = false) {
  std::string name;
  if (!ReadString(obj, key, name, errors, required)) return false;
  if (!ParseEnumName(name, table, out)) {
    errors.Error(key,
                 "unknown value \"" + name + "\" (expected one of " + EnumNameList<E>(table) + ")");
    return false;
  }
  return true;
}

}  // namespace content
