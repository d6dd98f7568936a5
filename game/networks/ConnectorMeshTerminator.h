// The end cap of a connector segment end: shown where the end is open.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class ConnectorMeshTerminator : public engine::Component {
 public:
  bool shown = false;

  void SetShown(bool shownIn) {
    shown = shownIn;
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
      r->SetEnabled(shownIn);
  }
};

}  // namespace game
