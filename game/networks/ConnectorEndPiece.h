// A piece of a connector end that its node switches on and off: the end cap and the mask.
#pragma once

#include <vector>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class ConnectorEndPiece : public engine::Component {
 public:
  // What the node last asked for.
  bool shown = false;

  void SetShown(bool shownIn) {
    shown = shownIn;
    if (!renderersFound) {
      for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(r);
      renderersFound = true;
    }
    for (const auto& r : renderers)
      if (r) r->SetEnabled(shownIn);
  }

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
  bool renderersFound = false;
};

}  // namespace game
