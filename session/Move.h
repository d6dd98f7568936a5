// A player's action as text: the language of levels/solutions.json (docs/solutions.md). A move
// drags a group or the tile on a cell in a direction by some cells, or clicks a tile; a
// session plays it through the real input path (Session::Apply). A level's journal is a list
// of moves, and writing it is writing text.
//
//   session::Move move;
//   std::string error;
//   if (!session::Move::Parse(R"({"drag": "Slider", "dir": "+x", "cells": 2})", move, error))
//     ...;
//   session.Apply(move, &error);
//   move.ToString();  // {"drag": "Slider", "dir": "+x", "cells": 2}
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace session {

struct Move {
  enum class Kind { DRAG, CLICK };
  Kind kind = Kind::DRAG;
  // Whom to press: a group by name (its first tile; for a click its first tile that reacts to
  // clicks), or the tile standing on a cell of a board (`hasCell`).
  std::string group;
  int tileIndex = -1;  // a tile of the named group; -1: the default one
  bool hasCell = false;
  int col = 0, row = 0;
  std::string board;  // for a cell; empty: the level's first board
  // Drags: a world axis ("+x" ... "-z") or a screen direction ("up", "down-right", ...).
  std::string dir;
  int cells = 1;

  static Move Drag(std::string group, std::string dir, int cells = 1);
  static Move Click(std::string group, int tileIndex = -1);

  // The move as one line of the solutions file; Parse reads it back.
  std::string ToString() const;
  // One move from its JSON text, or from a JSON value already read. A "note" is allowed and
  // dropped. False and `error` on a bad move.
  static bool Parse(const std::string& text, Move& out, std::string& error);
  static bool FromJson(const nlohmann::json& j, Move& out, std::string& error);

  friend bool operator==(const Move&, const Move&) = default;
};

using MoveList = std::vector<Move>;

// A list of moves as the solutions file writes one: a JSON array, a move a line.
std::string MoveListText(const MoveList& moves);
// Reads such a list. False and `error` ("move 2: ...") on a bad one.
bool ParseMoveList(const std::string& text, MoveList& out, std::string& error);
bool MoveListFromJson(const nlohmann::json& j, MoveList& out, std::string& error);
// A file holding such a list; `error` starts with the file's name.
bool ReadMoveListFile(const std::filesystem::path& path, MoveList& out, std::string& error);
// The text of a file of moves (a list, the solutions file) within a size fit for one; false
// and `error` naming the file when it cannot be read.
bool ReadMovesText(const std::filesystem::path& path, std::string& text, std::string& error);

// The drag directions of the language.
bool IsDirectionName(const std::string& dir);
// A world axis name ("+x") as a vector; none for other names.
std::optional<engine::Vector3> WorldAxis(const std::string& dir);
// A screen direction name ("up-left") as a direction in pixels, y up; none for other names.
std::optional<engine::Vector2> ScreenDirection(const std::string& dir);
// The world axes that run along a face whose tiles look along `forward`, in the language's
// order (+x -x +y -y +z -z); and all the screen directions.
std::vector<std::string> WorldAxesAlong(engine::Vector3 forward);
std::vector<std::string> ScreenDirections();

}  // namespace session
