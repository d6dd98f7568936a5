// How far a tile can slide, what stops it, and what lies right ahead of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Physics.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::RaycastHit;
using engine::Vector3;
using Tag = LayersAndTags::Tag;

namespace {

// Neighbouring colliders of one contiguous run lie 1.0 apart; more than this is a gap.
constexpr float kContiguous = 1.1f;

bool HasTag(const RaycastHit& hit, const char* tag) {
  return hit.gameObject().CompareTag(tag);
}

// A touch collider hangs directly below its tile.
TileScript* TileOfHit(const RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<TileScript>() : nullptr;
}

// A place collider hangs directly below its place.
MovePlaceTile* PlaceOfHit(const RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<MovePlaceTile>() : nullptr;
}

std::vector<RaycastHit> RayHits(const TileScript& tile, Vector3 directionIn) {
  return engine::Physics::RaycastAll(tile.transform().position(), directionIn.normalized());
}

// Gap between the hit at `i` and what comes before it in the chain (the tile itself for the
// first hit).
float GapBefore(const std::vector<RaycastHit>& chain, size_t i) {
  if (i == 0) return chain[0].distance;
  return Vector3::Distance(chain[i - 1].transform().position(), chain[i].transform().position());
}

engine::Transform* GroupTransform(const TileScript* tile) {
  return tile && tile->TileGroupParent ? &tile->TileGroupParent->transform() : nullptr;
}

bool IsJoinerCollider(const RaycastHit& hit) {
  const TileTouchCollider* touch = hit.gameObject().GetComponent<TileTouchCollider>();
  return touch && touch->isJoiner;
}

// The symbol on `symbolObject`, when it is a laser: appends its tile when its beam looks back
// along `directionIn`. True when the search ends here.
bool LaserPointsBack(engine::Transform& symbolObject, Vector3 directionIn,
                     std::vector<engine::Ref<TileScript>>& tilesConnected) {
  FeatureSymbolScript* symbol = symbolObject.gameObject().GetComponent<FeatureSymbolScript>();
  if (!symbol || !symbol->IsLasers()) return false;
  if (!symbol->tileCheckedConnectorStateDictionary.ContainsKey(
          MathHelper::ToGridPosition(-directionIn)))
    return true;
  if (TileScript* tile = symbol->TileParent.get()) tilesConnected.emplace_back(tile);
  return true;
}

}  // namespace

float TileScript::GetMinDistanceInDirection(Vector3 directionIn, bool& wasFromCollidingTile,
                                            engine::Ref<TileScript>& tileHitted) {
  float tileStop = 100;
  float placeNear = 100;
  float placeFar = 0;
  const bool isJoiner = tileTouchCollider && tileTouchCollider->isJoiner;
  TileGroupScript* group = TileGroupParent.get();
  engine::Transform* groupTransform = GroupTransform(this);

  // Another group's tile of the same facing that is neither this tile nor of this group.
  auto isForeignSameFacing = [&](TileScript* other) {
    if (!other || other == this || !other->TileGroupParent) return false;
    if (other->TileGroupParent.get() == group) return false;
    return UtilHelper::IsTheSamePlane(GroupTransform(other), groupTransform);
  };

  // A joiner that already overlaps another joiner on screen and leads its pair cannot move on.
  if (isJoiner && group) {
    for (const RaycastHit& hit : CameraRayHits()) {
      if (!HasTag(hit, Tag::TOUCH_COLLIDER)) continue;
      if (tileTouchCollider && &hit.gameObject() == &tileTouchCollider->gameObject()) continue;
      TileScript* other = TileOfHit(hit);
      if (!isForeignSameFacing(other) || !IsJoinerCollider(hit)) continue;
      TileScript* second = group->GetSecondTile(this);
      if (!second) continue;
      const Vector3 offset = transform().position() - second->transform().position();
      if (MathHelper::ToGridPosition(offset.normalized()) ==
          MathHelper::ToGridPosition(directionIn.normalized())) {
        tileStop = 0;
        tileHitted = other;
      }
    }
  }

  std::vector<RaycastHit> chain = UtilHelper::GetSortedListFromArray(RayHits(*this, directionIn));

  // Joiners pass through other groups' joiners: those colliders go off until the next reset.
  if (isJoiner) {
    std::vector<RaycastHit> kept;
    kept.reserve(chain.size());
    for (const RaycastHit& hit : chain) {
      if (HasTag(hit, Tag::TOUCH_COLLIDER) && isForeignSameFacing(TileOfHit(hit)) &&
          IsJoinerCollider(hit)) {
        hit.collider->SetEnabled(false);
        continue;
      }
      kept.push_back(hit);
    }
    chain = std::move(kept);
  }

  for (size_t i = 0; i < chain.size(); ++i) {
    const RaycastHit& hit = chain[i];
    if (HasTag(hit, Tag::TOUCH_COLLIDER)) {
      TileScript* other = TileOfHit(hit);
      if (isForeignSameFacing(other)) {
        if (GapBefore(chain, i) > kContiguous) break;
        if (hit.distance < tileStop) {
          tileStop = hit.distance - 0.5f;
          tileHitted = other;
        }
      }
    } else if (HasTag(hit, Tag::COLLISION_COLLIDER)) {
      // A blocker stops the slide as a tile that never moves would.
      const engine::Transform* parent = hit.transform().parent();
      if (!parent || !UtilHelper::IsTheSamePlane(parent, &transform())) continue;
      if (GapBefore(chain, i) > kContiguous) break;
      if (hit.distance < tileStop) tileStop = hit.distance - 0.5f;
    } else if (HasTag(hit, Tag::MOVE_PLACE_COLLIDER)) {
      MovePlaceTile* place = PlaceOfHit(hit);
      if (!place || !UtilHelper::IsTheSamePlane(&place->transform(), &transform())) continue;
      if (hit.distance < placeNear) placeNear = hit.distance - 0.5f;
      if (GapBefore(chain, i) > kContiguous) break;
      if (hit.distance >= placeFar && hit.distance > 0.2f) placeFar = hit.distance + 0.5f;
    }
  }

  placeFar = MathHelper::Round(placeFar, 1);
  tileStop = MathHelper::Round(tileStop, 1);

  // The nearest place ahead is more than one cell away: nowhere to go.
  if (placeNear > 0.5f && placeNear < 100) {
    tileHitted = nullptr;
    return 0;
  }
  if (tileStop < placeFar) {
    wasFromCollidingTile = true;
    return tileStop;
  }
  tileHitted = nullptr;
  return placeFar;
}

void TileScript::HighlightPossibleMovesInDirection(
    Vector3 directionIn, float maxDistance,
    std::vector<engine::Ref<MovePlaceTile>>& possibleMoveTilesIn) {
  const std::vector<RaycastHit> chain =
      UtilHelper::GetSortedListFromArray(RayHits(*this, directionIn));
  GameManagerScript* manager = GameManagerScript::Get();
  for (size_t i = 0; i < chain.size(); ++i) {
    const RaycastHit& hit = chain[i];
    if (!HasTag(hit, Tag::MOVE_PLACE_COLLIDER) || hit.distance > maxDistance) continue;
    MovePlaceTile* place = PlaceOfHit(hit);
    if (!place || !UtilHelper::IsTheSamePlane(&place->transform(), &transform())) continue;
    if (GapBefore(chain, i) > kContiguous) break;
    const bool known = std::any_of(possibleMoveTilesIn.begin(), possibleMoveTilesIn.end(),
                                   [&](const engine::Ref<MovePlaceTile>& p) { return p == place; });
    if (!known) {
      possibleMoveTilesIn.emplace_back(place);
      if (manager) manager->AddPossibleMovePlaceTile(place);
    }
    place->AddLastDetectedDirection(directionIn);
    place->LastDetectedDistance =
        static_cast<int>(std::trunc(MathHelper::Round(hit.distance, 1))) + 1;
    place->HighlightPossibleMove(true, false, 1, true, Vector3::zero(), Vector3::zero());
  }
}

bool TileScript::IsOuterInDirection(Vector3 directionIn) {
  TileGroupScript* group = TileGroupParent.get();
  for (const RaycastHit& hit : RayHits(*this, directionIn)) {
    if (!HasTag(hit, Tag::TOUCH_COLLIDER)) continue;
    TileScript* other = TileOfHit(hit);
    if (!other || other == this) continue;
    if (group && other->TileGroupParent.get() == group) return false;
  }
  return true;
}

bool TileScript::HasWhereToMove(Vector3 directionIn) {
  MovePlaceTile* under = RaycastForMovePlace();
  for (const RaycastHit& hit : RayHits(*this, directionIn)) {
    if (!HasTag(hit, Tag::MOVE_PLACE_COLLIDER) || hit.distance > 1.0f) continue;
    MovePlaceTile* place = PlaceOfHit(hit);
    if (!place || !UtilHelper::IsTheSamePlane(&place->transform(), &transform())) continue;
    if (place != under) return true;
  }
  return false;
}

bool TileScript::IsFreeInDirection(Vector3 directionIn) {
  // No direction known yet: nothing can lie ahead.
  if (directionIn.normalized() == Vector3::zero()) return true;
  for (const RaycastHit& hit : RayHits(*this, directionIn)) {
    if (hit.distance > 1.0f) continue;
    if (HasTag(hit, Tag::TOUCH_COLLIDER)) {
      TileScript* other = TileOfHit(hit);
      if (other && other != this && UtilHelper::IsTheSamePlane(&other->transform(), &transform()))
        return false;
    } else if (HasTag(hit, Tag::COLLISION_COLLIDER)) {
      engine::Transform* parent = hit.transform().parent();
      if (parent && UtilHelper::IsTheSamePlane(parent, &transform())) return false;
    }
  }
  return true;
}

bool TileScript::IsFreePlaceAt(const engine::Transform& pose, const engine::Transform* mover,
                               bool onlyPossibleMoves) {
  const Vector3 cell = pose.position();
  bool placed = false;
  // Each tile is judged in its own cell: what lies in front of or behind it on the camera ray
  // belongs to other cells, whatever its depth.
  for (const RaycastHit& hit : CameraRayHitsThrough(cell)) {
    if (Vector3::Distance(hit.transform().position(), cell) >= placeUnderTileDistance) continue;
    if (HasTag(hit, Tag::COLLISION_COLLIDER)) return false;
    if (HasTag(hit, Tag::TOUCH_COLLIDER)) {
      const engine::Transform* tile = hit.transform().parent();
      if (!tile || !mover || !tile->IsChildOf(mover)) return false;
    } else if (HasTag(hit, Tag::MOVE_PLACE_COLLIDER)) {
      const MovePlaceTile* place = PlaceOfHit(hit);
      if (place && UtilHelper::IsTheSamePlane(&place->transform(), &pose) &&
          (!onlyPossibleMoves || place->isPossibleMove))
        placed = true;
    }
  }
  return placed;
}

void TileScript::RaycastForFirstLaserInDirection(
    Vector3 directionIn, std::vector<engine::Ref<TileScript>>& tilesConnected) {
  const std::vector<RaycastHit> chain =
      UtilHelper::GetSortedListFromArray(RayHits(*this, directionIn));
  for (const RaycastHit& hit : chain) {
    if (hit.distance > 100) continue;
    engine::Transform* parent = hit.transform().parent();
    if (!parent || parent == &transform()) continue;
    if (HasTag(hit, Tag::WALL_ON_TILE_COLLIDER)) return;
    if (!HasTag(hit, Tag::FEATURE_SYMBOL)) continue;
    // This tile's own symbol is no partner of itself.
    if (parent->IsChildOf(&transform())) continue;
    if (LaserPointsBack(*parent, directionIn, tilesConnected)) return;
  }
}

}  // namespace game
