/*
 * Keeps the list of tiles standing on one board and switches the board's rotator button by it. The
 * list has to be cleared and filled before ToggleRotableFeatures, which judges only by the tiles
 * it finds there. The button tile is kept apart and outlives ClearTiles.
 */
#include "game/networks/PlaneAreaScript.h"

#include "game/networks/PivotAreaPointScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

void PlaneAreaScript::Awake() {
  originalParent = transform().parent();
  tileScripts.clear();
  tilesWithRotators.clear();
  pivotAreaPointScript = GetComponentInParent<PivotAreaPointScript>();
}

void PlaneAreaScript::AddTile(TileScript* tileIn) {
  if (tileIn) tileScripts.emplace_back(tileIn);
}

void PlaneAreaScript::AddTileWithRotator(TileScript* tileIn) {
  // The first button tile stays for good; later calls, with the same tile or another, change
  // nothing.
  if (!tileIn || !tilesWithRotators.empty()) return;
  if (tileIn->GetFeatureType() == EFeatureType::PLANE_ROTATOR_BUTTON)
    tilesWithRotators.emplace_back(tileIn);
}

// One group reaching off the board is enough to switch the button off. Tiles without a group do
// not count, and an empty list leaves the button on.
void PlaneAreaScript::ToggleRotableFeatures() {
  // The button turns the board only when no group standing on it reaches onto another board.
  bool allOnSinglePlane = true;
  for (const engine::Ref<TileScript>& tile : tileScripts) {
    TileGroupScript* group = tile ? tile->TileGroupParent.get() : nullptr;
    if (group && !group->IsOnSinglePlane()) {
      allOnSinglePlane = false;
      break;
    }
  }
  for (const engine::Ref<TileScript>& tile : tilesWithRotators)
    if (tile) tile->SetActiveRotator(allOnSinglePlane);
}

void PlaneAreaScript::RevertOriginalParent() {
  transform().SetParent(originalParent.get());
}

}  // namespace game
