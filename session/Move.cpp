/*
 * Translates moves between Move values and their JSON text, and direction names into vectors.
 * Every reader ends in Move::FromJson, which checks one object strictly; the list and file readers
 * around it each put their place in front of the error, giving "<path>: move 2: ...". The move and
 * list readers build their result aside and hand it over only when all of it is good, so `out` is
 * unchanged after a failure. Two tables hold the direction names, and their order is the order of
 * the lists given to callers.
 */
#include "session/Move.h"

#include <cmath>
#include <sstream>

#include "engine/DataFile.h"

namespace session {

namespace {

using engine::Vector2;
using engine::Vector3;
using json = nlohmann::json;

struct NamedAxis {
  const char* name;
  Vector3 axis;
};
// No name here also appears in the screen table, so a direction belongs to one kind only.
constexpr NamedAxis kWorldAxes[] = {
    {"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
    {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}},
};

struct NamedScreen {
  const char* name;
  Vector2 pixels;  // direction on screen, y up
};
// Diagonals are not unit length: {1, 1} is about 1.41 long, so code that needs a fixed distance
// has to normalise.
constexpr NamedScreen kScreenDirections[] = {
    {"right", {1, 0}},    {"left", {-1, 0}},    {"up", {0, 1}},          {"down", {0, -1}},
    {"up-right", {1, 1}}, {"up-left", {-1, 1}}, {"down-right", {1, -1}}, {"down-left", {-1, -1}},
};

// Longer drags leave the board of any level we make.
constexpr int kMaxCells = 32;

}  // namespace

// Nothing is validated here; the checks on direction and cell count are in FromJson.
Move Move::Drag(std::string group, std::string dir, int cells) {
  Move m;
  m.group = std::move(group);
  m.dir = std::move(dir);
  m.cells = cells;
  return m;
}

Move Move::Click(std::string group, int tileIndex) {
  Move m;
  m.kind = Kind::CLICK;
  m.group = std::move(group);
  m.tileIndex = tileIndex;
  return m;
}

// Fields at their defaults are left out, so a one-cell drag of column 3, row 1 upwards reads
// {"drag": [3, 1], "dir": "up"}. When `hasCell` is set, the group and tile index are not written.
std::string Move::ToString() const {
  std::ostringstream s;
  s << "{\"" << (kind == Kind::DRAG ? "drag" : "click") << "\": ";
  if (hasCell) {
    s << "[" << col << ", " << row << "]";
    if (!board.empty()) s << ", \"board\": " << json(board).dump();
  } else {
    // Going through json adds the quotes and escapes, so a name containing a quote mark still
    // reads back.
    s << json(group).dump();
    if (tileIndex >= 0) s << ", \"tile\": " << tileIndex;
  }
  if (kind == Kind::DRAG) {
    s << ", \"dir\": " << json(dir).dump();
    if (cells != 1) s << ", \"cells\": " << cells;
  }
  s << "}";
  return s.str();
}

bool Move::Parse(const std::string& text, Move& out, std::string& error) {
  const engine::JsonParse parsed = engine::ParseJson(text);
  if (!parsed.ok()) {
    error = (parsed.path.empty() ? "" : parsed.path + ": ") + parsed.error;
    return false;
  }
  return FromJson(parsed.value, out, error);
}

bool Move::FromJson(const json& j, Move& out, std::string& error) {
  if (!j.is_object()) {
    error = "a move is an object";
    return false;
  }
  const bool drag = j.contains("drag"), click = j.contains("click");
  // Equal means both keys are there or neither is; each case is refused.
  if (drag == click) {
    error = "a move has either \"drag\" or \"click\"";
    return false;
  }
  Move a;
  a.kind = drag ? Kind::DRAG : Kind::CLICK;
  const json& who = j.at(drag ? "drag" : "click");
  if (who.is_string()) {
    a.group = who.get<std::string>();
  } else if (who.is_array() && who.size() == 2 && who[0].is_number_integer() &&
             who[1].is_number_integer()) {
    // Column first, then row. The numbers are not held against a board's size, which is unknown
    // here.
    a.hasCell = true;
    a.col = who[0].get<int>();
    a.row = who[1].get<int>();
  } else {
    error = "expected a group name or a cell [column, row]";
    return false;
  }
  // Each key must be known, so a misspelt "cell" is an error and does not quietly become a drag of
  // one cell.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "drag" || key == "click") continue;
    // Checked but not stored, so a note is lost when the move is written again.
    if (key == "note") {
      if (!v.is_string()) {
        error = "\"note\" is text";
        return false;
      }
    } else if (key == "board") {
      if (!v.is_string()) {
        error = "\"board\" is a board name";
        return false;
      }
      a.board = v.get<std::string>();
    } else if (key == "tile") {
      // The type is tested first because get<int> throws on text.
      if (!v.is_number_integer() || v.get<int>() < 0) {
        error = "\"tile\" is a tile index of the group";
        return false;
      }
      a.tileIndex = v.get<int>();
    } else if (key == "dir" && drag) {
      // On a click, "dir" and "cells" fall through to the unknown field error.
      if (!v.is_string() || !IsDirectionName(v.get<std::string>())) {
        error = "\"dir\" is one of +x -x +y -y +z -z or a screen direction";
        return false;
      }
      a.dir = v.get<std::string>();
    } else if (key == "cells" && drag) {
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > kMaxCells) {
        error = "\"cells\" is a whole number from 1 to " + std::to_string(kMaxCells);
        return false;
      }
      a.cells = v.get<int>();
    } else {
      error = "unknown field \"" + key + "\"";
      return false;
    }
  }
  // Checked after the loop, when all fields are in, so their order doesn't matter. A negative
  // "tile" was refused above, so 0 or more means one was given.
  if (a.hasCell && a.tileIndex >= 0) {
    error = "\"tile\" goes with a group name, not a cell";
    return false;
  }
  if (!a.hasCell && !a.board.empty()) {
    error = "\"board\" goes with a cell, not a group name";
    return false;
  }
  // The empty string is no direction name, so an empty `dir` can only mean the key was missing.
  if (drag && a.dir.empty()) {
    error = "a drag needs \"dir\"";
    return false;
  }
  out = std::move(a);
  return true;
}

// The text ends with a newline even for an empty list, so whatever is appended starts on a line of
// its own.
std::string MoveListText(const MoveList& moves) {
  if (moves.empty()) return "[]\n";
  std::string text = "[\n";
  for (size_t i = 0; i < moves.size(); ++i)
    text += "  " + moves[i].ToString() + (i + 1 < moves.size() ? ",\n" : "\n");
  return text + "]\n";
}

bool ParseMoveList(const std::string& text, MoveList& out, std::string& error) {
  const engine::JsonParse parsed = engine::ParseJson(text);
  if (!parsed.ok()) {
    error = (parsed.path.empty() ? "" : parsed.path + ": ") + parsed.error;
    return false;
  }
  return MoveListFromJson(parsed.value, out, error);
}

bool MoveListFromJson(const json& j, MoveList& out, std::string& error) {
  if (!j.is_array()) {
    error = "expected a list of moves";
    return false;
  }
  // Gathered aside, so a bad third move doesn't leave the first two in `out`.
  MoveList moves;
  for (size_t i = 0; i < j.size(); ++i) {
    Move m;
    std::string why;
    if (!Move::FromJson(j[i], m, why)) {
      error = "move " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    moves.push_back(std::move(m));
  }
  out = std::move(moves);
  return true;
}

bool ReadMovesText(const std::filesystem::path& path, std::string& text, std::string& error) {
  // The size limit passed is 4 << 20, which is 4,194,304.
  const engine::DataFileStatus status = engine::ReadDataFile(path, 4 << 20, text);
  if (status == engine::DataFileStatus::OK) return true;
  error = path.string() + ": " + engine::DescribeDataFileStatus(status);
  return false;
}

bool ReadMoveListFile(const std::filesystem::path& path, MoveList& out, std::string& error) {
  std::string text;
  if (!ReadMovesText(path, text, error)) return false;
  if (!ParseMoveList(text, out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

bool IsDirectionName(const std::string& dir) {
  return WorldAxis(dir).has_value() || ScreenDirection(dir).has_value();
}

// The match is exact: "x" and "+X" give none.
std::optional<Vector3> WorldAxis(const std::string& dir) {
  for (const NamedAxis& a : kWorldAxes)
    if (dir == a.name) return a.axis;
  return std::nullopt;
}

std::optional<Vector2> ScreenDirection(const std::string& dir) {
  for (const NamedScreen& s : kScreenDirections)
    if (dir == s.name) return s.pixels;
  return std::nullopt;
}

std::vector<std::string> WorldAxesAlong(Vector3 forward) {
  std::vector<std::string> out;
  for (const NamedAxis& a : kWorldAxes)
    if (std::fabs(Vector3::Dot(a.axis, forward)) <= 0.1f) out.push_back(a.name);
  return out;
}

std::vector<std::string> ScreenDirections() {
  std::vector<std::string> out;
  for (const NamedScreen& s : kScreenDirections) out.push_back(s.name);
  return out;
}

}  // namespace session
