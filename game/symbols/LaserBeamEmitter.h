// The emitter at a laser side, tinted by the side's state.
#pragma once

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class LaserBeamEmitter : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;

  void Awake() override;
  void AnimateConnection(EHighlightState stateIn);
  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  // Replaces the second material of the renderer.
  void SetMaterial(engine::Material* materialIn);
};

}  // namespace game
