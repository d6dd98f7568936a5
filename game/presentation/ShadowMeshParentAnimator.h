// A shadow under a tile that stretches along its depth (the local z scale): it breathes slowly
// on its own, or stretches while a tile stands on its place and shrinks back when it leaves.
#pragma once

#include "engine/SceneGraph.h"
#include "game/presentation/ShadowMeshScript.h"

namespace game {

class ShadowMeshParentAnimator : public engine::Component {
 public:
  engine::Ref<ShadowMeshScript> shadowMesh;
  float originalZ = 1;

  static constexpr float kStretchSeconds = 0.3f;

  void Awake() override;
  void AnimateGrow();
  void AnimateTileOnPosition(float delay, float scaleRatioNumber);
  void AnimateTileOffPosition(float delay);
};

}  // namespace game
