/*
 * Casts a ray from the wall along its right vector and walks the sorted hits to the first symbol
 * that stands on another group's tile. One method answers with that symbol's tile, the other makes
 * the symbol take back its beam. Another wall met earlier ends either search. Group membership is
 * found by climbing a fixed number of parents, so both methods depend on how the scene objects are
 * nested.
 */
#include "game/symbols/WallScript.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;
using engine::Vector3Int;

namespace {

// Gives null when the chain of parents ends early, and t itself for 0 levels.
engine::Transform* AncestorOf(engine::Transform* t, int levels) {
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t;
}

// The symbol whose collider was hit, when it stands on a tile of another group than `group`.
FeatureSymbolScript* SymbolOfOtherGroup(const engine::RaycastHit& hit, engine::Transform* group) {
  engine::Transform* symbolObject = hit.transform().parent();
  if (!symbolObject) return nullptr;
  // collider -> symbol -> holder -> tile -> group
  engine::Transform* tileGroup = AncestorOf(&hit.transform(), 4);
  // Null makes the callers go on to the next hit, so symbols of the wall's own group never end the
  // search.
  if (tileGroup == group) return nullptr;
  return symbolObject->gameObject().GetComponent<FeatureSymbolScript>();
}

TileScript* TileOfSymbol(FeatureSymbolScript* symbol) {
  // symbol -> holder -> tile
  engine::Transform* tile = AncestorOf(&symbol->transform(), 2);
  return tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;
}

}  // namespace

TileScript* WallScript::RaycastForFirstTile(bool reverse) {
  const Vector3 d = reverse ? -transform().right() : transform().right();
  // The key under which a symbol beyond the wall records the direction back to it: for d = (1, 0,
  // 0) that is the grid form of (-1, 0, 0).
  const Vector3Int facingWall = MathHelper::ToGridPosition(-d);
  // Three levels above the wall must be the same object as four levels above a symbol's collider,
  // or the wall's own group would not be recognised.
  engine::Transform* group = AncestorOf(&transform(), 3);

  for (const engine::RaycastHit& hit : UtilHelper::GetSortedListFromArray(
           engine::Physics::RaycastAll(transform().position(), d, kMaxWallRayDistance))) {
    if (!hit.collider || hit.distance > kMaxWallRayDistance) continue;
    const std::string& tag = hit.collider->tag();
    // A collider directly below this wall is its own and does not block the ray.
    if (tag == LayersAndTags::Tag::WALL_ON_TILE_COLLIDER &&
        hit.transform().parent() != &transform())
      return nullptr;
    if (tag == LayersAndTags::Tag::FEATURE_SYMBOL) {
      FeatureSymbolScript* symbol = SymbolOfOtherGroup(hit, group);
      if (!symbol) continue;
      // The first symbol of another group decides: if it has no record facing the wall, those
      // behind it are not tried.
      if (symbol->tileCheckedConnectorStateDictionary.ContainsKey(facingWall))
        return TileOfSymbol(symbol);
      return nullptr;
    }
  }
  return nullptr;
}

void WallScript::RaycastForFirstTileAndBreakConnection() {
  const Vector3 d = transform().right();
  engine::Transform* group = AncestorOf(&transform(), 3);

  for (const engine::RaycastHit& hit : UtilHelper::GetSortedListFromArray(
           engine::Physics::RaycastAll(transform().position(), d, kMaxWallRayDistance))) {
    if (!hit.collider || hit.distance > kMaxWallRayDistance) continue;
    const std::string& tag = hit.collider->tag();
    if (tag == LayersAndTags::Tag::WALL_ON_TILE_COLLIDER &&
        hit.transform().parent() != &transform()) {
      engine::Log::Info(gameObject().name() + ": another wall in the way");
      return;
    }
    if (tag == LayersAndTags::Tag::FEATURE_SYMBOL) {
      FeatureSymbolScript* symbol = SymbolOfOtherGroup(hit, group);
      if (!symbol) continue;
      engine::Log::Info(gameObject().name() + ": takes back the beam of " +
                        symbol->gameObject().name());
      // Unlike RaycastForFirstTile, this does not ask whether the symbol has a record facing the
      // wall; it passes on the direction pointing away from the wall.
      symbol->BreakLaserConnectionsAfterWallMove(d);
      return;
    }
  }
  engine::Log::Info(gameObject().name() + ": no symbol beyond the wall");
}

}  // namespace game
