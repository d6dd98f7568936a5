// Planning where a dragged group can go, turning the drag into moves, and the checks around a
// move's start and end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileTouchCollider.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/symbols/TileCheckedConnectorState.h"
#include "game/symbols/WallScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileToDirectionDistance.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

using engine::RaycastHit;
using engine::Vector3;
using Tag = LayersAndTags::Tag;

namespace {

// Stands for an unbounded distance: every direction starts here and is only ever lowered by a
// measured front tile.
constexpr float kNoLimit = 100000;
// A continued drag moves again only while the pointer lies this far ahead of the tile.
constexpr float kContinueAhead = 0.7f;
constexpr float kCooldown = 0.1f;

Vector3 PointerScreen() {
  return Vector3(engine::Input::mousePosition());
}

// Measured in viewport space, the space in which dragDetectionThreshold is compared. Without a
// camera the result is 0, which no positive threshold lets through, so no drag starts.
float ViewportDistance(Vector3 worldA, Vector3 worldB) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 0;
  return engine::Vector2::Distance(cam->WorldToViewportPoint(worldA).xy(),
                                   cam->WorldToViewportPoint(worldB).xy());
}

float ViewportDistanceToPointer(Vector3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 0;
  return engine::Vector2::Distance(cam->WorldToViewportPoint(world).xy(),
                                   cam->ScreenToViewportPoint(PointerScreen()).xy());
}

// Where they stand now, every one of the tiles is on a free place of its own.
bool AreOnFreePlaces(const std::vector<engine::Ref<TileScript>>& tiles,
                     const TileGroupScript* mover, bool onlyPossibleMoves) {
  const engine::Transform* moving = mover ? &mover->transform() : nullptr;
  // Null entries count as free, and so does an empty list, since all_of is true over nothing.
  return std::all_of(tiles.begin(), tiles.end(), [&](const engine::Ref<TileScript>& tile) {
    return !tile || TileScript::IsFreePlaceAt(tile->transform(), moving, onlyPossibleMoves);
  });
}

// Looks a direction up by exact vector equality and adds it without a limit when it is absent. The
// returned reference points into the vector, so use it before the next call that might add an
// entry.
float& MaxFor(std::vector<std::pair<Vector3, float>>& maxima, Vector3 d) {
  for (auto& [key, value] : maxima)
    if (key == d) return value;
  maxima.emplace_back(d, kNoLimit);
  return maxima.back().second;
}

}  // namespace

// Plans in three passes that share maxima and records: the places the group stands on, the
// straight slides, then rolls or swings for directions where the slide ends. Targets collect in
// possibleMoveTiles, which the drag later picks from.
void TileGroupScript::FindPossibleMovesNew(bool firstCheck) {
  GameManagerScript* manager = GameManagerScript::Get();
  // A new plan replaces the last one's ghosts.
  RemoveRotationGhostTiles();
  // On a first check the existing highlights and targets are left alone; only a repeated plan has
  // to clear them.
  if (!firstCheck) {
    if (manager) manager->DisableHighlightMovePositions(false);
    possibleMoveTiles.clear();
  }
  if (Tiles.empty() || !Tiles[0]) return;

  // The first tile's up and right axes give the four directions within its face, so a null first
  // tile ends the planning above.
  const engine::Transform& reference = Tiles[0]->transform();
  const std::vector<Vector3> directions = {reference.up(), -reference.up(), reference.right(),
                                           -reference.right()};
  std::vector<std::pair<Vector3, float>> maxima;
  for (const Vector3& d : directions) maxima.emplace_back(d, kNoLimit);
  DirectionDistanceMap records;

  // The group's own places are always valid targets.
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile) continue;
    MovePlaceTile* place = tile->GetMoveTileUnder();
    if (!place) continue;
    if (manager) manager->AddPossibleMovePlaceTile(place);
    // Zero because the group reaches these places without sliding.
    place->LastDetectedDistance = 0;
    place->HighlightPossibleMove(true, false, 1, true, Vector3::zero(), Vector3::zero());
    possibleMoveTiles.emplace_back(place);
  }

  // The group slides as far as its most constrained front tile.
  for (const Vector3& d : directions) {
    for (const engine::Ref<TileScript>& tile : Tiles) {
      if (!tile || !tile->IsOuterInDirection(d)) continue;
      bool wasFromCollidingTile = false;
      engine::Ref<TileScript> tileHitted;
      const float distance = tile->GetMinDistanceInDirection(d, wasFromCollidingTile, tileHitted);
      // Every front tile's own distance is kept, not just the smallest, because the swing pass
      // needs to know which tiles stopped the group and which could have gone on.
      AddToMultiKeyDictionary(d, TileToDirectionDistance(tile.get(), distance, tileHitted.get()),
                              records);
      // With front tiles measuring 3 and 1, the maximum ends at 1 and the whole group may slide
      // one cell.
      float& maximum = MaxFor(maxima, d);
      if (distance < maximum) maximum = distance;
    }
  }

  // Runs only once the maxima are final: each tile, inner ones included, is highlighted up to the
  // group's shared limit rather than its own distance.
  for (const Vector3& d : directions) {
    const float maximum = MaxFor(maxima, d);
    for (const engine::Ref<TileScript>& tile : Tiles)
      if (tile) tile->HighlightPossibleMovesInDirection(d, maximum, possibleMoveTiles);
  }

  // A group stopped on some tiles may swing into the lane where its free tiles go on.
  for (auto& [d, list] : records) {
    // Rounding to one decimal keeps float noise from separating equal distances: 0.98 and 1.02
    // both become 1, so both tiles count as stopped.
    const float maximum = MathHelper::Round(MaxFor(maxima, d), 1);
    // At the edge of its face, where another face meets it, the group rolls over rather than
    // swings, when the roll fits.
    if (maximum == 0 && PlanRollOverEdge(d)) continue;
    std::vector<TileScript*> stopped;
    std::vector<TileScript*> farther;
    for (const TileToDirectionDistance& record : list) {
      TileScript* tile = record.GetTile();
      if (!tile) continue;
      const float distance = MathHelper::Round(record.GetDistance(), 1);
      if (distance == maximum) stopped.push_back(tile);
      if (distance > maximum) farther.push_back(tile);
    }
    // When all front tiles stop at the same distance, farther stays empty and the loops below find
    // nothing to swing.
    if (stopped.empty()) continue;

    std::vector<TileScript*> checkList;
    for (TileScript* f : farther) {
      for (int axis = 0; axis < 3; ++axis) {
        if (MathHelper::Round(d[axis], 2) == 0) continue;
        // The ray runs sideways, across the drag and within the face, so only farther tiles level
        // with the first stopped tile qualify as pivots. The axis loop merely skips components of
        // d that round to zero.
        const Vector3 p =
            MathHelper::GetPerpendicularVectorTo(d, stopped[0]->transform().forward());
        if (RaycastForTileInDirection(stopped[0], f, p)) checkList.push_back(f);
      }
    }

    std::vector<TileScript*> nearest;
    for (TileScript* s : stopped) {
      float best = kNoLimit;
      for (TileScript* c : checkList) {
        const float r = MathHelper::Round(
            Vector3::Distance(c->transform().position(), s->transform().position()), 1);
        if (r < best) {
          nearest = {c};
          best = r;
        } else if (r == best) {
          nearest.push_back(c);
        }
      }
    }

    for (TileScript* c : nearest) {
      TileScript* pivotNeighbour = nullptr;
      float bestDistance = kNoLimit;
      for (TileScript* s : stopped) {
        const float distance =
            Vector3::Distance(c->transform().position(), s->transform().position());
        // On equal distances the later stopped tile wins, because the comparison includes
        // equality.
        if (distance <= bestDistance) {
          bestDistance = distance;
          pivotNeighbour = s;
        }
      }
      // The pivot tile goes one cell beyond the group's limit: with a maximum of 2 it is tried 3
      // cells ahead, with the rest of the group turned a quarter around it. Fitting targets are
      // added inside the call, which also leaves its ghost for RemoveRotationGhostTiles to clear.
      if (pivotNeighbour)
        CheckCollisionOnTargetRotationPosition(c, pivotNeighbour, d * (MaxFor(maxima, d) + 1),
                                               possibleMoveTiles);
    }
  }
}

bool TileGroupScript::RaycastForTileInDirection(TileScript* tileFrom, TileScript* tileSearched,
                                                Vector3 directionIn) {
  if (!tileFrom || !tileSearched) return false;
  auto found = [&](Vector3 direction) {
    // All hits are walked, so tiles standing between the two do not hide the searched one. A hit
    // counts only when the touch collider is a direct child of that tile.
    for (const RaycastHit& hit :
         engine::Physics::RaycastAll(tileFrom->transform().position(), direction)) {
      if (!hit.gameObject().CompareTag(Tag::TOUCH_COLLIDER)) continue;
      if (hit.transform().parent() == &tileSearched->transform()) return true;
    }
    return false;
  };
  return found(directionIn) || found(-directionIn);
}

// Turns pointer movement into at most one started move per call. initDragStartPosition marks where
// the direction search began, secondDragStartPosition follows the pointer while the direction
// holds, and isFirstDrag tells which of the two a new move is measured from. Does nothing until
// tileToMoveWith is set.
void TileGroupScript::RaycastForNewMovePosition() {
  TileScript* moveWith = tileToMoveWith.get();
  if (!moveWith) return;
  auto detect = [&](Vector3 from) {
    return UtilHelper::DetectDragDirectionNew(from, moveWith->facingDirection,
                                              moveWith->transform().forward());
  };

  if (!isFirstDrag) {
    if (ViewportDistanceToPointer(secondDragStartPosition) >= dragDetectionThreshold) {
      const Vector3 d = detect(secondDragStartPosition);
      if (!(d == Vector3::zero()) &&
          MathHelper::CompareVectorsRoundTo(d.normalized(), lastDragDirection.normalized(), 1)) {
        // Same direction as before: the anchor catches up with the pointer, so a later turn is
        // measured from here and not from the start of the drag.
        secondDragStartPosition = UtilHelper::GetPointerWorldPosition();
      } else {
        // The drag turned or stopped: look for a direction again from here.
        initDragStartPosition = secondDragStartPosition;
        isFirstDrag = true;
        lastDragDirection = Vector3::zero();
      }
    }
  }
  // The flag lets the start point be set once per search. Setting it on every call would keep it
  // under the pointer, and the threshold would never be reached. A turned drag leaves the flag set
  // and so keeps the start point chosen above.
  if (isFirstDrag && !startedSearchForDirection) {
    initDragStartPosition = UtilHelper::GetPointerWorldPosition();
    startedSearchForDirection = true;
  }

  // Placed after the tracking above, so the pointer is still followed while a move runs; only
  // starting another one is held back.
  if (isRotating) return;
  // A board turning or sliding under the drag: the next move waits until it stands still.
  if (GameManagerScript* manager = GameManagerScript::Get();
      manager && !manager->IsRotatingPivotAreasComplete())
    return;

  bool isRotationAnimationPlayed = false;
  float rotationDirectionSign = 1;
  Vector3 d;
  if (!isFirstDrag) {
    if (ViewportDistance(initDragStartPosition, secondDragStartPosition) < dragDetectionThreshold)
      return;
    d = detect(initDragStartPosition);
    lastDragDirection = d;
    // A continued drag has two conditions: the pointer must still lead the tile by more than
    // kContinueAhead, and the group must be allowed to go that way.
    if (!CanTileStillMoveInDirection(d, moveWith) || !CanMoveChwytak(d)) return;
  } else {
    if (ViewportDistanceToPointer(initDragStartPosition) < dragDetectionThreshold) return;
    d = detect(initDragStartPosition);
    lastDragDirection = d;
    secondDragStartPosition = initDragStartPosition;
    // Cleared before the CanMoveChwytak test, so even a refused direction counts as the drag's
    // first, and the next call treats the drag as continued unless the pointer has turned.
    isFirstDrag = false;
    if (!CanMoveChwytak(d)) return;
  }

  // A tile may be handed over by a turning move; walk a copy.
  const std::vector<engine::Ref<TileScript>> members = Tiles;
  for (const engine::Ref<TileScript>& tile : members) {
    if (!tile || !tile->tileTouchCollider) continue;
    TileTouchCollider* touch = tile->tileTouchCollider.get();
    // The first tile whose collider finds a target starts the move for the whole group, and the
    // loop stops there so that no second move begins.
    if (touch->RaycastForNewMovePosition(tile->transform().position(), d, isRotating,
                                         tileToMoveWith, isRotationAnimationPlayed,
                                         rotationDirectionSign)) {
      draggedTile = touch;
      isRotating = true;
      isAnimating = true;
      break;
    }
  }

  if (isAnimating) {
    if (tileTwistTest) {
      if (isRotationAnimationPlayed)
        tileTwistTest->AnimateRotationInDirection(lastDragDirection);
      else
        tileTwistTest->AnimateMoveInDirection(lastDragDirection, IsMultiTile());
    }
    LookForBlockedTilesByWallsOnMoveStart();
    // Reads Tiles afresh instead of the copy, so the group's membership after the move was started
    // is what counts.
    for (const engine::Ref<TileScript>& tile : Tiles)
      if (tile) tile->BreakConnectionsOnMove(true);
  }
}

// Projects the pointer's lead over the tile onto the drag direction. A pointer 1 cell ahead gives
// 1 and passes, 0.5 does not, and one far off to the side gives about 0 however distant it is.
bool TileGroupScript::CanTileStillMoveInDirection(Vector3 directionIn,
                                                  TileScript* tileToCheckAgainstIn) {
  if (!tileToCheckAgainstIn) return false;
  const Vector3 position = tileToCheckAgainstIn->transform().position();
  const Vector3 hit = UtilHelper::GetIntersectionPointWithPlane(
      position, tileToCheckAgainstIn->transform().forward());
  return Vector3::Dot(directionIn.normalized(), hit - position) > kContinueAhead;
}

// Restricts only groups that contain a CHARACTER tile; all others may move. A bent group is held
// to its fold, and a flat one of three or more needs room ahead of its outer tiles.
bool TileGroupScript::CanMoveChwytak(Vector3 directionIn) {
  bool isBent = false;
  Vector3 hinge;
  if (Tiles.size() >= 2 && Tiles[0]) {
    const Vector3 firstForward = MathHelper::RoundVector(Tiles[0]->transform().forward(), 1);
    for (const engine::Ref<TileScript>& tile : Tiles) {
      if (!tile) continue;
      const Vector3 forward = MathHelper::RoundVector(tile->transform().forward(), 1);
      if (forward == firstForward) continue;
      // The fold line is perpendicular to both facings. Its sign depends on argument order, which
      // is why both it and its reverse are accepted below.
      hinge = MathHelper::GetPerpendicularVectorTo(tile->transform().forward(),
                                                   Tiles[0]->transform().forward());
      isBent = true;
    }
  }

  const bool hasCharacter =
      std::any_of(Tiles.begin(), Tiles.end(), [](const engine::Ref<TileScript>& t) {
        return t && t->featureType == EFeatureType::CHARACTER;
      });
  if (!hasCharacter) return true;

  if (isBent) {
    for (const engine::Ref<TileScript>& tile : Tiles) {
      if (!tile) continue;
      // Only an outer tile can be blocked by what lies ahead, but in a bent group every tile,
      // inner ones too, must have somewhere to go.
      const bool blocked =
          !tile->IsFreeInDirection(directionIn) && tile->IsOuterInDirection(directionIn);
      if (blocked || !tile->HasWhereToMove(directionIn)) return false;
    }
    // A bent character only slides along its fold.
    const engine::Vector3Int move = MathHelper::ToGridPosition(directionIn.normalized());
    // With faces toward (0,0,1) and (0,1,0) the fold runs along x: drags along (1,0,0) and
    // (-1,0,0) pass, while (0,1,0) is refused.
    const engine::Vector3Int axis = MathHelper::ToGridPosition(hinge.normalized());
    const engine::Vector3Int reverse = MathHelper::ToGridPosition(-hinge.normalized());
    return move == axis || move == reverse;
  }

  // Flat characters of one or two tiles are let through here without a check.
  if (Tiles.size() >= 3) {
    for (const engine::Ref<TileScript>& tile : Tiles) {
      if (!tile) continue;
      if (tile->IsOuterInDirection(directionIn) && !tile->HasWhereToMove(directionIn)) return false;
    }
  }
  return true;
}

// The argument is the group making the move, whose transform is handed to the place lookup. This
// variant also restricts the lookup to possible move places, unlike IsCollisionWithOtherTile.
bool TileGroupScript::IsCollisionWithOtherTileForMove(TileGroupScript* tileGroupToCompare) {
  return !AreOnFreePlaces(Tiles, tileGroupToCompare, true);
}

bool TileGroupScript::IsCollisionWithOtherTile(TileGroupScript* tileGroupToCompare) {
  return !AreOnFreePlaces(Tiles, tileGroupToCompare, false);
}

void TileGroupScript::LookForBlockedTilesByWallsOnMoveStart() {
  GameManagerScript* manager = GameManagerScript::Get();
  if (!manager) return;
  // Only notes the first tile each wall sees, so that its connections are checked again later;
  // nothing is broken yet.
  for (const engine::Ref<WallScript>& wall : walls) {
    if (!wall) continue;
    if (TileScript* tile = wall->RaycastForFirstTile(false))
      manager->AddTileToCheckConnections(tile);
  }
}

// Unlike the start check this also works without a manager, because breaking connections does not
// need one. Non-laser tiles are broken and done; laser tiles lose just the side facing the wall
// and are queued for a new check.
void TileGroupScript::LookForBlockedTilesByWallsOnMoveEnd() {
  GameManagerScript* manager = GameManagerScript::Get();
  for (const engine::Ref<WallScript>& wall : walls) {
    if (!wall) continue;
    TileScript* tile = wall->RaycastForFirstTile(false);
    if (!tile) continue;
    if (tile->featureType != EFeatureType::SYMBOL_LASERS) {
      tile->BreakConnectionsOnMove(false);
      continue;
    }
    // The wall now stands in the beam that looked back at it: take that beam down.
    FeatureSymbolScript* symbol = tile->GetSymbol();
    if (!symbol) symbol = tile->GetComponentInChildren<FeatureSymbolScript>();
    // The tile is seen along the wall's right axis, so the symbol's side toward the wall is the
    // opposite one: for a wall pointing (1,0,0), the beam, record and connector are those of
    // (-1,0,0).
    const Vector3 w = wall->transform().right();
    if (LaserBeamContainer* beam =
            symbol ? symbol->GetLaserBeamContainerByDirection(-w) : nullptr) {
      beam->AnimateNextOut(true);
      beam->AnimatePodkladka(EHighlightState::OFF);
      if (TileCheckedConnectorState* record =
              symbol->tileCheckedConnectorStateDictionary.Get(MathHelper::ToGridPosition(-w))) {
        // Both fields are reset so the side no longer names a partner beyond the wall or counts as
        // already checked.
        record->connectedTile = nullptr;
        record->wasChecked = false;
      }
      symbol->TryDisconnectConnectorCascadeLines();
      if (SymbolConnectorScript* connector = symbol->GetSymbolConnectorByDirection(-w)) {
        connector->AnimateConnected(EHighlightState::OFF, 0, false);
        connector->SetConnectedConnector(nullptr);
      }
    }
    // Reached even when no beam was found on that side, so every laser tile seen by a wall is
    // queued.
    if (manager) manager->AddTileToCheckConnections(tile);
  }
}

void TileGroupScript::LookForBlockedTilesLasersOnMoveStart() {
  std::vector<engine::Ref<TileScript>> tilesConnected;
  const engine::Transform& group = transform();
  const std::vector<Vector3> directions = {group.up(), -group.up(), group.right(), -group.right()};
  for (const engine::Ref<TileScript>& tile : Tiles) {
    if (!tile) continue;
    // Gathers the tiles from all four sides first and breaks them afterwards, so every ray is cast
    // before any connection changes.
    for (const Vector3& d : directions) tile->RaycastForFirstLaserInDirection(d, tilesConnected);
  }
  for (const engine::Ref<TileScript>& tile : tilesConnected)
    if (tile) tile->BreakConnectionsOnMove(true);
}

// OnRotatorRotationComplete calls this after LookForBlockedTilesByWallsOnMoveEnd, so tiles queued
// by the walls are already with the manager. The manager's pending tiles go first, then the
// group's own, then the multi-plane rotators.
void TileGroupScript::CheckConnectionsAfterMove() {
  GameManagerScript* manager = GameManagerScript::Get();
  if (manager) manager->CheckConnectionsOfDisconnectingTiles();
  bool connected = false;
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile) tile->CheckConnections(connected);
  if (manager) manager->TryCheckConnectionsWithMultiPlaneRotators();
}

void TileGroupScript::CoolDownIsRotating() {
  // A repeated call restarts the wait: calls at 0 and 0.06 release isRotating at 0.16, not at 0.1.
  // Until then RaycastForNewMovePosition starts no move.
  if (cooldownRoutine) StopRoutine(cooldownRoutine);
  cooldownRoutine = Invoke(kCooldown, [this] {
    isRotating = false;
    // The handle is dropped once the routine has run, so the next call does not try to stop a
    // finished one.
    cooldownRoutine = {};
  });
}

void TileGroupScript::OnMoveComplete() {
  lastDragDirection = Vector3::zero();
  RemoveRotationGhostTiles();
  if (GameManagerScript* manager = GameManagerScript::Get()) {
    // Connections are brought up to date before the level is tested for being finished.
    manager->CheckConnections(false);
    manager->CheckLevelFinished(false);
  }
}

// Returns the drag state to its beginning, so the next drag searches for a direction anew, but
// skips the connection and level checks of OnMoveComplete. It leaves isRotating and isAnimating as
// they are.
void TileGroupScript::ResetWithoutOnMoveComplete() {
  isFirstDrag = true;
  startedSearchForDirection = false;
  lastDragDirection = Vector3::zero();
  isDrag = false;
  for (const engine::Ref<TileScript>& tile : Tiles)
    if (tile && tile->tileTouchCollider)
      tile->tileTouchCollider->ResetAfterActionWithoutOnMoveComplete();
}

}  // namespace game
