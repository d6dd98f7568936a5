// Rolls of a group over the edge of its face onto the face of the block that meets it there.
//
// The faces' cells next to an edge lie half a cell from it on either side. A group standing at
// the edge turns a quarter about a line along the edge, through the centre of the square of
// side n (the group's depth along the drag, in cells) that has the edge as a corner and the
// group along one side: the group then lies on the next face with its rows mirrored (the
// front row deepest), and the same roll the other way brings it back.
#include <algorithm>
#include <limits>
#include <vector>

#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Half a cell: from a tile's centre to its edge, and from an edge to the next face's cell.
constexpr float kHalfCell = 0.5f;

bool IsFlat(const std::vector<engine::Ref<TileScript>>& tiles) {
  const TileScript* first = tiles.empty() ? nullptr : tiles.front().get();
  if (!first) return false;
  return std::all_of(tiles.begin(), tiles.end(), [&](const engine::Ref<TileScript>& t) {
    return !t || UtilHelper::IsTheSamePlane(&t->transform(), &first->transform());
  });
}

}  // namespace

bool TileGroupScript::PlanRollOverEdge(Vector3 directionIn) {
  const GameManagerScript* manager = GameManagerScript::Get();
  if (!manager || !manager->is3D || !IsFlat(Tiles)) return false;
  const Vector3 d = directionIn.normalized();
  const Vector3 facing = Tiles[0]->transform().forward();
  TileScript* lead = nullptr;
  float front = -std::numeric_limits<float>::max();
  float back = std::numeric_limits<float>::max();
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile) continue;
    const float along = Vector3::Dot(tile->transform().position(), d);
    if (along > front) {
      front = along;
      lead = tile.get();
    }
    back = std::min(back, along);
  }
  if (!lead) return false;

  // Only where a face of the block meets this one at the edge ahead: its cell next to the
  // lead tile faces back against the drag.
  const Vector3 leadPosition = lead->transform().position();
  const MovePlaceTile* beyond = TileGroupGhost::PlaceAt(leadPosition + (d + facing) * kHalfCell);
  if (!beyond || !MathHelper::CompareVectorsRoundTo(beyond->transform().forward(), -d, 1))
    return false;

  const float depth = MathHelper::Round(front - back, 0) + 1;
  const Vector3 edge = leadPosition + d * kHalfCell;
  const Vector3 axisPoint = edge + (facing - d) * (depth * kHalfCell);
  const Quaternion turn = Quaternion::FromToRotation(facing, -d);

  TileGroupGhost* ghost = TileGroupGhost::CreateUnderPivot(*this, leadPosition, axisPoint);
  ghost->rollDirection = d;
  engine::Transform& pivot = *ghost->transform().parent();
  pivot.SetRotation(turn * pivot.rotation());
  const Vector3 along = MathHelper::GetPerpendicularVectorTo(d, facing);
  ghost->rotationDirection = Vector3::SignedAngle(facing, -d, along) < 0 ? -1.0f : 1.0f;

  if (ghost->IsCollisionWithOtherTile(this)) return false;
  const Vector3 leadLands = axisPoint + turn * (leadPosition - axisPoint);
  const std::vector<MovePlaceTile*> places =
      ghost->GetMoveTilesUnderTiles(d, leadPosition, leadLands, ghost->rotationDirection, d);
  AddPossibleMoveTiles(places);
  return !places.empty();
}

MovePlaceTile* TileGroupScript::GetRollTargetInDirection(Vector3 directionIn) {
  const Vector3 d = directionIn.normalized();
  for (const engine::Ref<MovePlaceTile>& place : possibleMoveTiles) {
    if (!place || !place->isRotation || !place->rotationGhostGroup) continue;
    const TileGroupGhost* ghost = place->rotationGhostGroup.get();
    if (ghost->IsRoll() && MathHelper::CompareVectorsRoundTo(ghost->rollDirection, d, 1))
      return place.get();
  }
  return nullptr;
}

}  // namespace game
