// The piece that carries a line or an arm over the edge between two faces.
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
  // The scale it was placed at; shown states return to it.
  engine::Vector3 originalScale{1, 1, 1};

  void Awake() override;

  // `distance` has no effect.
  void AnimateConnected(EHighlightState stateIn, float distance);
  // Colour of a shown state without replaying the show.
  void ChangeColor(EHighlightState stateIn);

  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  void SetMaterial(engine::Material* materialIn);

 private:
  bool hasOriginalScale = false;
  void RememberCreationScale();
  void FindRenderer();
};

}  // namespace game
