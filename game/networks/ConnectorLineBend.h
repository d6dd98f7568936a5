// The piece that carries a line or an arm over the edge between two faces: a quarter bend
// round the edge, shown only while its end is connected across that edge.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorLineBend : public engine::Component {
 public:
  static constexpr float kHideTime = 0.2f;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  // The scale it was placed at; shown states return to it. It starts hidden.
  engine::Vector3 originalScale{1, 1, 1};

  void Awake() override;

  // `distance` has no effect.
  void AnimateConnected(EHighlightState stateIn, float distance);
  // The state's colour only: a hidden bend stays hidden.
  void ChangeColor(EHighlightState stateIn);

  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  void SetMaterial(engine::Material* materialIn);

 private:
  bool hasOriginalScale = false;
  void RememberCreationScale();
  void FindRenderer();
};

}  // namespace game
