/*
 * Sets one render queue on the materials of the mesh renderers it finds, once, at Start.
 */
#include "game/presentation/Obscure.h"

#include "engine/Renderers.h"

namespace game {

void Obscure::Start() {
  for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>())
    for (size_t i = 0; i < r->materialCount(); ++i)
      if (engine::Material* m = r->material(i)) m->renderQueue = kRenderQueue;
}

}  // namespace game
