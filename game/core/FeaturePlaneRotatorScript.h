// The plane rotator's tile; the board turns through its button, so this stays satisfied and
// does nothing when asked to rotate.
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/IFeature.h"

namespace game {

class MovePlaceTile;

class FeaturePlaneRotatorScript : public engine::Component, public IFeature {
 public:
  bool IsOk() const override { return true; }
  bool IsConflict() const override { return false; }
  void ResetState() override {}
  void CheckConnections(bool& /*connected*/) override {}
  void BreakConnectionsOnMove(bool /*includeWallsCheck*/) override {}
  void ResetTileVectorsAfterRotation() override {}
  void Rotate(MovePlaceTile* /*movePlaceTileIn*/) {}
};

}  // namespace game
