// The game's sprites by resource path ("Sprites/..."), painted procedurally on first load.
// White shapes with soft edges; the sprite renderer's colour tints them. Row 0 of the pixels
// is the bottom row.
#pragma once

#include <string>
#include <vector>

namespace content {

void RegisterSprites();
const std::vector<std::string>& SpritePaths();

}  // namespace content
