// The inner fill of a symbol; it stays hidden in play.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class FeatureSymbolScript;

class SymbolFillScript : public engine::Component {
 public:
  engine::Vector3 originalScale;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<FeatureSymbolScript> featureSymbolParent;
  // The engine's mesh renderer carries the mesh too: it serves as the mesh filter.
  engine::Ref<engine::MeshRenderer> meshFilter;
  bool isBlinking = false;

  void Awake() override;
  void SetConnectionState(EHighlightState stateIn);
  void BlinkOnLevelFinish();
  void SetMaterial(engine::Material* materialIn);
};

}  // namespace game
