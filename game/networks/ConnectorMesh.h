// The drawn segment of a connector group; its first material shows the line's state.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorGroupScript;

class ConnectorMesh : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<ConnectorGroupScript> connectorGroupParent;

  void Awake() override;

  // GOOD, ERROR, OFF and OFF_BUT_CONNECT have a material; other states change nothing.
  void AnimateSprites(EHighlightState stateIn);
  void Highlight(EHighlightState stateIn) { AnimateSprites(stateIn); }
};

}  // namespace game
