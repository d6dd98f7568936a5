/*
 * Keeps one board cell's state as a move target and draws it: a mark for the place and, for a
 * roll, the looks of the group as it lands. HighlightPossibleMove sets the flags and the mark; the
 * ghost is attached from outside, and Update notices it and builds its looks. The directions that
 * reached the cell are collected until Reset. The remaining methods pick the cell's mesh, material
 * and collider state, or cast a ray for a neighbouring tile.
 */
#include "game/input/MovePlaceTile.h"

#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/input/MovePlaceCollider.h"
#include "game/input/MovePlaceTileHighlight.h"
#include "game/input/MovePlaceTileMesh.h"
#include "game/input/TileGroupGhost.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/networks/RotationIndicatorScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;

namespace {

// Roll targets this close keep no rotation indicator.
constexpr float kNearRollDistance = 1.5f;

const char* MeshPathOf(EMoveTileType typeIn) {
  switch (typeIn) {
    case EMoveTileType::ROUNDED_4:
      return "Models/move_block_4_rounded";
    case EMoveTileType::ROUNDED_2:
      return "Models/move_block_2_rounded";
    case EMoveTileType::ROUNDED_2_A:
      return "Models/move_block_2_rounded_podkladka_a";
    case EMoveTileType::ROUNDED_2_B:
      return "Models/move_block_2_rounded_podkladka_b";
    case EMoveTileType::ROUNDED_2_CROSS:
      return "Models/move_block_2_rounded_cross";
    case EMoveTileType::ROUNDED_2_CROSS_A:
      return "Models/move_block_2_rounded_cross_podkladka_a";
    case EMoveTileType::ROUNDED_2_CROSS_B:
      return "Models/move_block_2_rounded_cross_podkladka_b";
    case EMoveTileType::ROUNDED_2_SOLO:
      return "Models/move_block_2_rounded_solo";
    case EMoveTileType::OUTER_CORNER:
      return "Models/move_block_outer_corner";
    case EMoveTileType::INNER_CORNER:
      return "Models/move_block_inner_corner";
    case EMoveTileType::INNER_CORNER_CROSS:
      return "Models/move_block_inner_corner_cross";
  }
  // Reached by a value without a case; SetMoveTileTypeTo then leaves the mesh as it is.
  return nullptr;
}

bool IsCorner(EMoveTileType typeIn) {
  return typeIn == EMoveTileType::OUTER_CORNER || typeIn == EMoveTileType::INNER_CORNER ||
         typeIn == EMoveTileType::INNER_CORNER_CROSS;
}

// Without a manager the level counts as standing still, so tweens may be killed.
bool IsLevelAnimating() {
  GameManagerScript* manager = GameManagerScript::Get();
  return manager && manager->IsLevelAnimation;
}

}  // namespace

void MovePlaceTile::Awake() {
  transform().SetPosition(MathHelper::RoundVector(transform().position(), 2));
  // One ice place is enough to make the whole level an ice level; nothing here sets the flag back.
  if (moveTileBehaviourType == EMoveTileBehaviourType::ICE) {
    if (GameManagerScript* manager = GameManagerScript::Get()) manager->isIceLevel = true;
  }
  // The area sits two levels up, place to board to plane. If either parent is missing, planeArea
  // stays empty.
  engine::Transform* board = transform().parent();
  engine::Transform* plane = board ? board->parent() : nullptr;
  planeArea = plane ? plane->gameObject().GetComponent<PlaneAreaScript>() : nullptr;
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>();
  if (auto* mark = GetComponentInChildren<MovePlaceTileHighlight>(true))
    highlightRenderer = mark->GetComponent<engine::MeshRenderer>();
  LastDetectedDirections.clear();
}

void MovePlaceTile::Update() {
  // The ghost search attaches the ghost right after marking the place.
  TileGroupGhost* ghost = isPossibleMove && isRotation ? rotationGhostGroup.get() : nullptr;
  // Looks are built once per ghost, not every frame. When the place loses its mark or stops being
  // a roll target, ghost is null here and the old looks are removed.
  if (ghost == shownGhost_.get()) return;
  HideGhost();
  if (!ghost) return;
  shownGhost_ = ghost;
  for (const engine::Ref<engine::Transform>& probe : ghost->tiles)
    if (probe)
      if (engine::GameObject* look = engine::Resources::Instantiate(kGhostTilePrefab, probe.get()))
        ghostLooks_.emplace_back(look);
}

void MovePlaceTile::HideGhost() {
  for (const engine::Ref<engine::GameObject>& look : ghostLooks_)
    if (look) engine::Destroy(look.get());
  ghostLooks_.clear();
  shownGhost_.reset();
}

void MovePlaceTile::ShowTarget(bool state, bool isRotationIn) {
  engine::MeshRenderer* mark = highlightRenderer.get();
  if (!mark) return;
  // The mesh is chosen only when showing. If it fails to load, the next line keeps the mark
  // disabled instead of enabling an empty renderer.
  if (state) mark->mesh = engine::Resources::LoadMesh(isRotationIn ? kRollTargetMesh : kTargetMesh);
  mark->SetEnabled(state && mark->mesh);
}

void MovePlaceTile::HighlightPossibleMove(bool state, bool isRotationIn, float rotationDirection,
                                          bool fullAnimation, Vector3 directionToTiles,
                                          Vector3 direction) {
  (void)rotationDirection;
  (void)fullAnimation;
  (void)directionToTiles;
  isHighlighted = isPossibleMove = state;
  isRotation = isRotationIn;
  ShowTarget(state, isRotationIn);

  if (!state) {
    HideGhost();
    // The level's fly-in and fly-out tweens the places too: let them run.
    if (!IsLevelAnimating()) engine::tween::Kill(&transform(), true);
    DestroyRotationIndicator();
    return;
  }
  if (!isRotationIn) {
    engine::tween::Kill(&transform(), true);
    return;
  }
  if (!IsLevelAnimating()) engine::tween::Kill(&transform(), true);
  // The test is on the length of the move: (1, 1, 0) measures about 1.41 and loses its indicator,
  // while (2, 0, 0) keeps it.
  if (direction.magnitude() <= kNearRollDistance) DestroyRotationIndicator();
}

// Clears the roll state and the collected directions, but not the target mark or isPossibleMove;
// those go with HighlightPossibleMove(false).
void MovePlaceTile::Reset() {
  isRotation = false;
  rotationGhostGroup.reset();
  HideGhost();
  LastDetectedDirections.clear();
}

void MovePlaceTile::MarkMouseOver(bool state) {
  (void)state;
}

void MovePlaceTile::AddLastDetectedDirection(Vector3 directionIn) {
  LastDetectedDirections.push_back(directionIn);
}

// Both sides are normalized, so only the heading counts: a stored (0, 2, 0) answers for (0, 1, 0).
// With nothing collected the answer is false.
bool MovePlaceTile::ContainsDirection(Vector3 directionIn) const {
  const Vector3 wanted = directionIn.normalized();
  for (const Vector3& direction : LastDetectedDirections) {
    if (MathHelper::CompareVectorsRoundTo(direction.normalized(), wanted, 1)) return true;
  }
  return false;
}

// Looks one unit along the direction and takes the farthest touch collider, so of hits at 0.3 and
// 0.8 the second wins; on a tie the later one does. The collider is a child of its tile, hence the
// step to the parent. Null when nothing tagged is hit or the parent carries no TileScript.
TileScript* MovePlaceTile::RaycastForTileToMoveWith(Vector3 directionIn) {
  const engine::RaycastHit* farthest = nullptr;
  // Held in a local because farthest points into this vector until the end.
  std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(transform().position(), directionIn.normalized(), 1);
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider->gameObject().CompareTag(LayersAndTags::Tag::TOUCH_COLLIDER)) continue;
    if (!farthest || hit.distance >= farthest->distance) farthest = &hit;
  }
  if (!farthest) return nullptr;
  engine::Transform* tile = farthest->transform().parent();
  return tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;
}

void MovePlaceTile::DestroyRotationIndicator() {
  if (RotationIndicatorScript* indicator = rotationIndicator.get()) {
    // The tweens go first, so none is left moving the transform of a destroyed indicator.
    engine::tween::Kill(&indicator->transform());
    indicator->Destroy();
  }
  rotationIndicator.reset();
}

void MovePlaceTile::SetMoveTileTypeAndActivate(EMoveTileType newTypeIn) {
  moveTileType = newTypeIn;
  SetMoveTileTypeTo(newTypeIn);
}

void MovePlaceTile::SetMoveTileBehaviourTypeAndActivate(EMoveTileBehaviourType newTypeIn) {
  moveTileBehaviourType = newTypeIn;
  SetMoveTileBehaviourTypeTo(newTypeIn);
}

void MovePlaceTile::SetMoveTileTypeTo(EMoveTileType typeIn) {
  engine::BoxCollider* collider = nullptr;
  if (MovePlaceCollider* marker = GetComponentInChildren<MovePlaceCollider>(true))
    collider = marker->GetComponent<engine::BoxCollider>();
  // Switched on before the type is looked at, so a place changed from a corner to ROUNDED_4 can be
  // stood on again. The corner check at the end switches it off once more where needed.
  if (collider) collider->SetEnabled(true);
  transform().SetLocalScale(Vector3(1, 1, 1));

  const char* path = MeshPathOf(typeIn);
  if (!path) return;
  MovePlaceTileMesh* meshObject = GetComponentInChildren<MovePlaceTileMesh>(true);
  engine::MeshRenderer* renderer =
      meshObject ? meshObject->GetComponent<engine::MeshRenderer>() : nullptr;
  if (renderer) {
    // A mesh that cannot be loaded leaves the previous one in place, and the renderer is still
    // enabled.
    if (engine::Mesh* mesh = engine::Resources::LoadMesh(path)) renderer->mesh = mesh;
    renderer->SetEnabled(true);
  }
  // Corners are looks only: nothing may stand on them.
  if (IsCorner(typeIn) && collider) collider->SetEnabled(false);
}

void MovePlaceTile::SetMoveTileBehaviourTypeTo(EMoveTileBehaviourType typeIn) {
  MovePlaceTileMesh* meshObject = GetComponentInChildren<MovePlaceTileMesh>(true);
  engine::MeshRenderer* renderer =
      meshObject ? meshObject->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  renderer->SetEnabled(true);
  const char* path = nullptr;
  switch (typeIn) {
    case EMoveTileBehaviourType::NORMAL:
      path = "Materials/MovePlaceTileMat";
      break;
    case EMoveTileBehaviourType::ICE:
      path = "Materials/MovePlaceTileSecondMat";
      break;
  }
  if (!path) return;
  engine::Material* material = engine::Resources::LoadMaterial(path);
  if (!material) return;
  // Slot 0 must exist before it is set. Further slots keep their materials.
  if (renderer->sharedMaterials.empty()) renderer->sharedMaterials.resize(1);
  renderer->SetSharedMaterial(0, material);
}

}  // namespace game
