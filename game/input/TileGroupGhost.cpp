#include "game/input/TileGroupGhost.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::RaycastHit;
using engine::Vector3;
using Tag = LayersAndTags::Tag;

namespace {

// A place stands at a point when its collider lies this close to it.
constexpr float kPivotPlaceReach = 0.2f;

MovePlaceTile* PlaceOfHit(const RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<MovePlaceTile>() : nullptr;
}

}  // namespace

std::vector<RaycastHit> TileGroupGhost::ScreenRayHits(Vector3 worldPosition) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  return engine::Physics::RaycastAll(cam->ScreenPointToRay(cam->WorldToScreenPoint(worldPosition)));
}

TileGroupGhost* TileGroupGhost::CreateUnderPivot(TileGroupScript& group, Vector3 creationPositionIn,
                                                 Vector3 pivotPoint) {
  engine::GameObject* ghostObject = engine::GameObject::Create(
      "rotation ghost " + std::to_string(engine::Random::Range(0, 30000)));
  // The rotation is set before the probes are made: they take their tiles' world rotation, and
  // turning the parent afterwards would turn them a second time.
  ghostObject->transform().SetRotation(group.transform().rotation());
  ghostObject->transform().SetPosition(
      MathHelper::RoundGhostPosition(group.transform().position()));
  TileGroupGhost* ghost = ghostObject->AddComponent<TileGroupGhost>();
  ghost->CreateGhostFrom(group.Tiles, false, nullptr);
  ghost->SaveCreationPosition(creationPositionIn);

  engine::GameObject* pivot = engine::GameObject::Create("rotation ghost pivot");
  // The pivot starts with the ghost's own rotation, so their axes agree before any turn.
  pivot->transform().SetRotation(ghostObject->transform().rotation());
  pivot->transform().SetPosition(MathHelper::RoundGhostPosition(pivotPoint));
  ghostObject->transform().SetParent(&pivot->transform());
  group.tileGroupGhostsNew.emplace_back(ghost);
  return ghost;
}

// Works in two ways. Without addSprites it makes probes from tilesIn and ignores the original
// group; with it, the tiles come from the original group and tilesIn is ignored. `tiles` gets one
// entry per tile either way, but `kids` holds every probe in the first case and just the common
// copy in the second.
void TileGroupGhost::CreateGhostFrom(const std::vector<engine::Ref<TileScript>>& tilesIn,
                                     bool addSprites, TileGroupScript* tileGroupOriginalIn) {
  if (!addSprites) {
    for (const engine::Ref<TileScript>& tile : tilesIn) {
      if (!tile) continue;
      engine::GameObject* probe = engine::GameObject::Create("ghost probe", &transform());
      probe->transform().SetLocalPosition(tile->transform().localPosition());
      probe->transform().SetRotation(tile->transform().rotation());
      tiles.emplace_back(&probe->transform());
      kids.emplace_back(&probe->transform());
    }
    return;
  }
  if (!tileGroupOriginalIn) return;
  // The visible copy: one lifted stand-in per tile, without behaviour or touch colliders.
  engine::GameObject* copy =
      engine::GameObject::Create(tileGroupOriginalIn->gameObject().name(), &transform());
  copy->transform().SetLocalPosition(Vector3::zero());
  copy->transform().SetRotation(tileGroupOriginalIn->transform().rotation());
  engine::tween::LocalMove(copy->transform(), Vector3(0, 0, -liftHeight), 0.1f);
  for (const engine::Ref<TileScript>& tile : tileGroupOriginalIn->Tiles) {
    if (!tile) continue;
    engine::GameObject* part =
        engine::GameObject::Create(tile->gameObject().name(), &copy->transform());
    part->transform().SetLocalPosition(tile->transform().localPosition());
    part->transform().SetLocalRotation(tile->transform().localRotation());
    tiles.emplace_back(&part->transform());
  }
  kids.emplace_back(&copy->transform());
}

MovePlaceTile* TileGroupGhost::PlaceAt(Vector3 worldPosition) {
  for (const RaycastHit& hit : ScreenRayHits(worldPosition)) {
    if (!hit.gameObject().CompareTag(Tag::MOVE_PLACE_COLLIDER)) continue;
    // The ray also meets colliders in front of or behind the point, so a place must be near it in
    // the world too: 0.1 away is accepted, 0.3 is not.
    if (Vector3::Distance(hit.transform().position(), worldPosition) >= kPivotPlaceReach) continue;
    return hit.gameObject().GetComponentInParent<MovePlaceTile>();
  }
  return nullptr;
}

// Whatever cannot be checked counts as blocked: a ghost without tiles or with a lost probe reports
// a collision.
bool TileGroupGhost::IsCollisionWithOtherTile(TileGroupScript* tileGroupToCompare) {
  const engine::Transform* mover = tileGroupToCompare ? &tileGroupToCompare->transform() : nullptr;
  if (tiles.empty()) return true;
  for (const engine::Ref<engine::Transform>& probe : tiles)
    if (!probe || !TileScript::IsFreePlaceAt(*probe, mover, false)) return true;
  return false;
}

std::vector<MovePlaceTile*> TileGroupGhost::GetMoveTilesUnderTiles(
    Vector3 directionIn, Vector3 tileToCheckDistancePosition, Vector3 rotatorTilePosition,
    float rotationDirectionIn, Vector3 secondRotationIndicatorVector) {
  (void)secondRotationIndicatorVector;
  // The roll needs a place under the rotator tile; without one, no place is touched and the list
  // is empty.
  MovePlaceTile* pivotPlace = PlaceAt(rotatorTilePosition);
  if (!pivotPlace) return {};

  GameManagerScript* manager = GameManagerScript::Get();
  std::vector<MovePlaceTile*> result;
  for (const engine::Ref<engine::Transform>& probe : tiles) {
    if (!probe) continue;
    for (const RaycastHit& hit : ScreenRayHits(probe->position())) {
      if (!hit.gameObject().CompareTag(Tag::MOVE_PLACE_COLLIDER)) continue;
      MovePlaceTile* place = PlaceOfHit(hit);
      if (!place) continue;
      // Added once per hit, so the list may name a place twice when two probes lie over it.
      result.push_back(place);
      place->AddLastDetectedDirection(directionIn);
      const float distance = MathHelper::Round(
          Vector3::Distance(hit.transform().position(), tileToCheckDistancePosition), 1);
      // Counts from one: a rounded distance of 0 gives 1, 1.4 gives 2 and 2 gives 3.
      place->LastDetectedDistance = static_cast<int>(std::trunc(distance)) + 1;
      if (MathHelper::CompareVectorsRoundTo(pivotPlace->transform().position(),
                                            place->transform().position(), 1)) {
        place->useRotatorGhost = true;
        if (manager) manager->AddPossibleMovePlaceTile(place);
        // Sets isPossibleMove and isRotation, which MovePlaceTile::Update requires before it shows
        // the ghost attached on the next line.
        place->HighlightPossibleMove(true, true, 1, true, Vector3::zero(), directionIn);
        place->rotationGhostGroup = this;
        // Only the sign is kept: -90 gives -1, while 90 and 0 both give 1.
        place->rotationDirectionSign = rotationDirectionIn < 0 ? -1.0f : 1.0f;
      }
    }
  }
  return result;
}

}  // namespace game
