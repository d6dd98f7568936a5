// One arm of a symbol or joiner: a short bar that slides out when its direction is connected.
// The state it last showed (`symbolState`) is read back by its owner's state evaluation.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorWaterfall;
class TileScript;
class ConnectorLineStart;
class ConnectorLineBend;
class SymbolConnectorRynna;

class SymbolConnectorScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
  engine::Ref<ConnectorWaterfall> connectorWaterfall;
  // No code links arms; the owners only clear it.
  engine::Ref<SymbolConnectorScript> connectedConnector;
  engine::Ref<TileScript> tileParent;
  engine::Vector3 originalPosition;
  engine::Vector3 hiddenPosition;
  engine::Ref<ConnectorLineStart> connectorLineStart;
  // Per-level: the piece that carries the arm over an edge. An arm without one only records.
  engine::Ref<ConnectorLineBend> connectorLineBend;
  engine::Ref<SymbolConnectorRynna> connectorRynna;
  EHighlightState symbolState = EHighlightState::OFF;

  void Awake() override;

  // Takes the tile, places the arm for the tile's symbol and hides it (creation, once the line
  // bend is active).
  void SetUpOnTile();
  void AnimateConnected(EHighlightState stateIn, float distance, bool isPerpendicular);
  SymbolConnectorScript* GetConnectedConnector() const { return connectedConnector.get(); }
  void SetConnectedConnector(SymbolConnectorScript* symbolConnectorIn) {
    connectedConnector = symbolConnectorIn;
  }
  TileScript* GetTileParent() const { return tileParent.get(); }
  // Its owner's tile moves: this arm and the arm linked to it go off and are unlinked. Returns
  // the linked arm's tile, to be searched again (none when nothing was linked).
  TileScript* ReleaseOnMove();
  // The first of `arms` whose right vector is `directionIn` (to one decimal), or none.
  static SymbolConnectorScript* FindByDirection(
      const std::vector<engine::Ref<SymbolConnectorScript>>& arms, engine::Vector3 directionIn);
  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
  void SetMaterial(engine::Material* materialIn);
  void SetConnectorLineStart(ConnectorLineStart* clsIn);
  void CallCheckConnectionsOnTileParent();

 private:
  // The arm's display pieces (game/networks): line start, line bend, waterfall.
  void ActivateConnectorLineBend();
  void FindConnectorWaterfall();
  void AnimateConnectorLineStart(EHighlightState stateIn);
  void AnimateConnectorLineBend(EHighlightState stateIn, bool isPerpendicular);
  void ShowConnectorWaterfall(bool state);
  float ShownWidth() const;
};

}  // namespace game
