// The answer every passive feature gives: always satisfied, never in conflict, no connections.
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/IFeature.h"

namespace game {

class PassiveFeature : public engine::Component, public IFeature {
 public:
  bool IsOk() const override { return true; }
  bool IsConflict() const override { return false; }
  void ResetState() override {}
  void CheckConnections(bool& /*connected*/) override {}
  void BreakConnectionsOnMove(bool /*includeWallsCheck*/) override {}
  void ResetTileVectorsAfterRotation() override {}
};

}  // namespace game
