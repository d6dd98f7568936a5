// Keeps an arm's pieces drawn just after the opaque geometry they sit in.
#pragma once

#include <vector>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class SymbolConnectorRynna : public engine::Component {
 public:
  static constexpr int kRenderQueue = 2002;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  void Awake() override;
  void UpdateRenderQueue();
};

}  // namespace game
