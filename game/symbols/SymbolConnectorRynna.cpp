#include "game/symbols/SymbolConnectorRynna.h"

namespace game {

void SymbolConnectorRynna::Awake() {
  renderers.clear();
  for (engine::MeshRenderer* r : gameObject().GetComponents<engine::MeshRenderer>())
    renderers.emplace_back(r);
  UpdateRenderQueue();
}

void SymbolConnectorRynna::UpdateRenderQueue() {
  for (const auto& r : renderers) {
    if (!r) continue;
    // The renderer's own copies, so other arms keep their queue.
    for (size_t i = 0; i < r->materialCount(); ++i) {
      if (engine::Material* m = r->material(i)) m->renderQueue = kRenderQueue;
    }
  }
}

}  // namespace game
