// Data files from outside the program (level files, saves, lists): read and parsed within
// limits, so that no file, however it was made, can hang the game or use up its memory or
// its stack.
//
//   std::string text;
//   if (ReadDataFile(path, 1 << 20, text) != DataFileStatus::OK) ...  // missing, too big, ...
//   JsonParse parsed = ParseJson(text);
//   if (!parsed.ok()) Report(parsed.path, parsed.error);  // e.g. "/groups/0", "duplicate key"
//
// Only regular files are read (a device, a pipe or a folder is refused at once, without
// reading), and only up to the given size. JSON is refused when it nests deeper than a cap
// (copying, comparing or printing a value recurses once per level) or when an object repeats
// a key (the parser would keep the last one silently).
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {

// Reads the whole file into `out` when it is a regular file of at most `maxBytes`, through the
// current world's platform.
DataFileStatus ReadDataFile(const std::filesystem::path& path, size_t maxBytes, std::string& out);
// "cannot open the file", "not a regular file", ... for messages.
const char* DescribeDataFileStatus(DataFileStatus status);

// Far above any file of ours, far below what the stack can take.
constexpr int kMaxJsonNesting = 64;

struct JsonParse {
  nlohmann::json value;  // discarded (null) when not ok
  std::string error;     // empty when ok
  std::string path;      // JSON pointer to the fault, "" for the whole text
  bool ok() const { return error.empty(); }
};

JsonParse ParseJson(std::string_view text, int maxNesting = kMaxJsonNesting);

// One reference token of a JSON pointer: "~" and "/" escaped.
std::string JsonPointerToken(std::string_view key);

}  // namespace engine
