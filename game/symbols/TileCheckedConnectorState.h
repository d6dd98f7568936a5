// What one direction of a symbol has found: whether it was searched and which partner it met.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FeatureSymbolScript;

class TileCheckedConnectorState {
 public:
  TileCheckedConnectorState(FeatureSymbolScript* tileIn, bool wasCheckedIn);

  // For a connection through a connector network: the symbol its node names.
  engine::Ref<FeatureSymbolScript> connectedTile;
  // Not searched again until cleared.
  bool wasChecked = false;
};

}  // namespace game
