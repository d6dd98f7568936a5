// The hint on the board: the tile to press glows, and an arrow shows the drag or a ring the
// click. One marker at a time, in the active scene; the session takes it away once the player
// acts.
//
//   content::ShowHintMarker(*tile, &axis);  // a drag along `axis`; nullptr: a click
//   content::ClearHintMarker();
#pragma once

#include "engine/Math.h"

namespace game {
class TileScript;
}

namespace content {

void ShowHintMarker(const game::TileScript& tile, const engine::Vector3* dragAxis);
void ClearHintMarker();
bool HintMarkerShown();

}  // namespace content
