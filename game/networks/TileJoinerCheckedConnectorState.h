// What one direction of a joiner has found: whether it was searched and which joiner it met.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FeatureSymbolJoiner;

class TileJoinerCheckedConnectorState {
 public:
  TileJoinerCheckedConnectorState(FeatureSymbolJoiner* tileIn, bool wasCheckedIn);

  engine::Ref<FeatureSymbolJoiner> connectedTile;
  // Not searched again until cleared.
  bool wasChecked = false;
};

}  // namespace game
