// The short stub that grows out of a connected arm, bridging the gap to the neighbouring
// tile: shown at once for a connected state, shrunk back into the tile for OFF. Never shown
// on a laser tile. Its second material shows the state.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorWaterfall;
class SymbolConnectorScript;
class TileScript;

class ConnectorLineStart : public engine::Component {
 public:
  static constexpr float kHiddenLocalZ = 0.2f;
  static constexpr float kHideTime = 0.2f;
  static constexpr float kHiddenScale = 0.01f;

  engine::Ref<engine::MeshRenderer> meshRenderer;
  // Present, not used.
  engine::Ref<ConnectorWaterfall> connectorWaterfall;
  engine::Ref<SymbolConnectorScript> connectedConnector;
  engine::Ref<TileScript> tileParent;
  engine::Vector3 originalPosition;
  engine::Vector3 hiddenPosition;

  void Awake() override;
  void Start() override;

  // `distance` has no effect.
  void AnimateConnected(EHighlightState stateIn, float distance);
  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  void SetMaterial(engine::Material* materialIn);
  void SetMaterials(const std::vector<engine::Material*>& materialsIn);
  TileScript* GetTileParent() const { return tileParent.get(); }
  void CallCheckConnectionsOnTileParent();
};

}  // namespace game
