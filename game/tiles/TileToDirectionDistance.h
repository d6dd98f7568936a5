// How far one tile can slide in one direction, and what stops it.
#pragma once

#include "engine/SceneGraph.h"
#include "game/tiles/TileScript.h"

namespace game {

// Plain record of one possible slide: the values are kept as given, with no check of one against
// another, and each can be replaced on its own.
class TileToDirectionDistance {
 public:
  TileToDirectionDistance() = default;
  // The distance is passed between the two tiles, though the fields hold it last.
  TileToDirectionDistance(TileScript* tileIn, float distanceIn, TileScript* tileHittedIn)
      : tile(tileIn), tileHitted(tileHittedIn), distance(distanceIn) {}

  TileScript* GetTile() const { return tile.get(); }
  void SetTile(TileScript* tileIn) { tile = tileIn; }
  TileScript* GetTileHitted() const { return tileHitted.get(); }
  void SetTileHitted(TileScript* tileIn) { tileHitted = tileIn; }
  float GetDistance() const { return distance; }
  void SetDistance(float distanceIn) { distance = distanceIn; }

  engine::Ref<TileScript> tile;
  engine::Ref<TileScript> tileHitted;
  float distance = 0;
};

}  // namespace game
