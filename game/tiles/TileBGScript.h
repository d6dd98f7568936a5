// The tile's background block.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace game {

class TileBGScript : public engine::Component {
 public:
  // Empty until Awake, and afterwards if the object has no mesh renderer.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::Material> materialNormal;
  engine::Ref<engine::Material> materialDimmed;
  engine::Ref<engine::Material> materialUnmovable;
  // Local scale at creation; it reads (1, 1, 1) until Awake has run.
  engine::Vector3 originalScale{1, 1, 1};

  void Awake() override;
};

}  // namespace game
