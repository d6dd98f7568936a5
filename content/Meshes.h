// The game's models by resource path ("Models/..."), built procedurally on first load.
#pragma once

#include <string>
#include <vector>

namespace content {

void RegisterMeshes();
// Every model path registered above (for checks and tools).
const std::vector<std::string>& MeshPaths();

}  // namespace content
