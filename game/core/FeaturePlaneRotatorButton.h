// A plane-rotator button; the turning belongs to its group, the feature is always satisfied.
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/IFeature.h"

namespace game {

class FeaturePlaneRotatorButton : public engine::Component, public IFeature {
 public:
  bool IsOk() const override { return true; }
  bool IsConflict() const override { return false; }
  void ResetState() override {}
  void CheckConnections(bool& /*connected*/) override {}
  void BreakConnectionsOnMove(bool /*includeWallsCheck*/) override {}
  void ResetTileVectorsAfterRotation() override {}
};

}  // namespace game
