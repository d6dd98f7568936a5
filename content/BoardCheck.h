// The board invariant: what must hold whenever no action is open and nothing moves. Tests,
// the soak player and snapshot restores all ask the same question here.
//
//   while (content::BoardInMotion()) play.Step();
//   for (const std::string& broken : content::CheckBoard()) std::cout << broken << "\n";
#pragma once

#include <string>
#include <vector>

namespace content {

// Something on the loaded board still moves: a group's move or turn (and its short cooldown),
// a plane's turn, a pivot area. With `countOpenAction`, an action still owning the input
// counts too (a held pointer leaves it open on purpose).
bool BoardInMotion(bool countOpenAction = true);

// Every way the loaded board breaks the invariant, one readable line each; empty when sound.
// Meant for a board at rest: every tile centred on a place of its own facing, no two tiles on
// one place, none on a blocker's place or off every board, no NaN in any transform, no group
// moving, no ghost, pivot or target mark left, no action open.
std::vector<std::string> CheckBoard();

}  // namespace content
