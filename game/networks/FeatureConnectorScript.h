// The connector feature of a tile: printed line segments (its groups) whose ends join the
// segments of neighbouring connector tiles into networks. Always satisfied: a connector tile
// never holds up the end of a level. The level manager builds the networks' cascade lines
// through CheckConnections, after every tile has searched.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/IFeature.h"

namespace game {

class ConnectorGroupScript;

class FeatureConnectorScript : public engine::Component, public IFeature {
 public:
  // The feature's segments, taken at creation.
  std::vector<engine::Ref<ConnectorGroupScript>> connectorGroups;
  // The networks of this feature were built in the current check.
  bool wasChecked = false;

  void Awake() override;

  // IFeature.
  bool IsOk() const override { return true; }
  bool IsConflict() const override { return false; }
  void ResetState() override;
  // Builds a cascade line from each group not walked yet and offers it to the level manager;
  // a line it refuses shows unlit. `connected` is not changed.
  void CheckConnections(bool& connected) override;
  // Releases the symbols the ends touch, each in the direction of this connector.
  void BreakConnectionsOnMove(bool includeWallsCheck) override;
  void ResetTileVectorsAfterRotation() override {}

  // Level editing; nothing in play.
  void AddNewConnectorGroupInEditor() {}
};

}  // namespace game
