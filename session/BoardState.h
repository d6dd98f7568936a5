// The playable state of the loaded level, for the session's state key, snapshot and restore.
//
// What a board holds from one action to the next: where every plane, group and tile stands and
// under which parent, the groups' members and links, what each of the character's hands holds,
// the tiles' facings and mobility, the symbols' and joiners' direction records (which carry
// pairings from one check to the next), their arms' shown states and laser beams, the plane
// buttons found, the mechanisms connector ends have found, the pivot areas' poses and whether
// their rotators and rails are powered, the level manager's counters and queued tiles. A
// mechanic whose component carries state of its own adds it here, to the key, the capture and
// the restore alike.
#pragma once

#include <memory>
#include <string>

namespace session {

struct BoardState {
  virtual ~BoardState() = default;
  std::string key;  // BoardKey() when it was captured
};

// Canonical text: a line per plane, group, tile and symbol, sorted by name, so that equal
// boards give equal keys whatever order their objects were made in.
std::string BoardKey();

// The board of the level in play; none and `error` when no level is in play or the board is
// not at rest (an action open, something moving, the level animating). `key`, when given, is
// BoardKey() of this very board, already made.
std::shared_ptr<const BoardState> CaptureBoard(std::string& error, const std::string& key = "");

// Cancels whatever action is open, puts everything back as captured, brings the arms and
// beams in line and runs the full check. False and `error` when the level is no longer the
// one captured.
bool RestoreBoard(const BoardState& state, std::string& error);

}  // namespace session
