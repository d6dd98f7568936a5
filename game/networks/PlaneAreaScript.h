// The move places of one board: which tiles stand on it this check, and whether its plane
// rotator button may be used.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"

namespace game {

class TileScript;
class PivotAreaPointScript;

class PlaneAreaScript : public engine::Component {
 public:
  engine::Ref<engine::Transform> originalParent;
  // Tiles standing on the board in the current check (a tile may be listed twice).
  std::vector<engine::Ref<TileScript>> tileScripts;
  // At most one tile: the board's plane rotator button.
  std::vector<engine::Ref<TileScript>> tilesWithRotators;
  engine::Ref<PivotAreaPointScript> pivotAreaPointScript;

  void Awake() override;

  void ClearTiles() { tileScripts.clear(); }
  void AddTile(TileScript* tileIn);
  void AddTileWithRotator(TileScript* tileIn);
  void ToggleRotableFeatures();
  void RevertOriginalParent();
};

}  // namespace game
