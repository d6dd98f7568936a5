// The background piece of a separator, with the materials it may show.
#pragma once

#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace game {

class SeparatorBGScript : public engine::Component {
 public:
  engine::Material* normalMaterial = nullptr;
  engine::Material* dimmedMaterial = nullptr;
  engine::Material* unmovableMaterial = nullptr;
  void Awake() override;
};

}  // namespace game
