// Applies the deformation modifiers on an object to its mesh's vertices, on the CPU.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace app {

// Whether the object carries an enabled modifier host with any modifier that changes shape.
bool HasActiveDeformation(const engine::GameObject& object);

// The values of the modifiers that change the shape, in order; empty when nothing deforms.
// Equal signatures give equal vertices, so a renderer can keep what it made last time.
std::vector<float> DeformSignature(const engine::GameObject& object);

// Deformed copies of the mesh's vertices (in mesh space), and of its normals when asked and the
// mesh has them. Modifiers apply in the order they sit on the object. Returns false (and
// leaves `out` and `normals` alone) when nothing deforms.
bool DeformVertices(const engine::GameObject& object, const engine::Mesh& mesh,
                    std::vector<engine::Vector3>& out,
                    std::vector<engine::Vector3>* normals = nullptr);

}  // namespace app
