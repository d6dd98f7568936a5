// A section of the level that moves as a whole: its boards with their move places, the tiles
// standing on them and their plane areas hang below it. Multi-plane rotators turn it a quarter
// turn about its own up axis, movable plane rails slide it; it never moves by itself. While it
// moves every connection check waits, and when it stops it runs the check itself.
//
//   pivot->Rotate(Vector3::zero(), +1);   // -90 degrees about its up (+90 when reversed), 0.3 s
//   pivot->Move(rail->targetPosition);    // one unit along the rail, 0.3 s
//   pivot->CompleteMotion();              // or at once: the end steps run now, the check too
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"

namespace game {

class PlaneAreaScript;
class TileScript;

class PivotAreaPointScript : public engine::Component {
 public:
  static constexpr float kQuarterTurn = -90;
  static constexpr float kMotionSeconds = 0.3f;

  // Per-level; changes nothing.
  bool isMovable = false;
  engine::Ref<PlaneAreaScript> planeArea;
  // Taken at creation and again at the start and at the end of every motion.
  std::vector<engine::Ref<TileScript>> Tiles;
  // The rotation it has, or is turning to.
  engine::Quaternion currentRotation;
  // Per-level: the turns go the other way.
  bool isReverse = false;
  float isReverseFactor = 1;
  bool isRotating = false;

  void Awake() override;

  // A quarter turn about its own up: -90 degrees x factor (+1 or -1) x isReverseFactor. The
  // direction carries no meaning.
  void Rotate(engine::Vector3 rotationDirectionIn, int rotationDirectionFactor);
  // A slide by an offset.
  void Move(engine::Vector3 targetPosition);
  void OnRotationComplete(engine::Quaternion rotation);
  void OnMoveComplete(engine::Vector3 targetPosition);

  // Where a turn by `rotationDirectionFactor` ends, and whether the board may go there: no
  // group reaches across its edge (it would be torn apart), and every tile it carries lands
  // on a place of its own facing clear of other boards' tiles and blockers.
  engine::Quaternion RotationAfterTurn(int rotationDirectionFactor) const;
  bool CanRotate(int rotationDirectionFactor);
  bool CanMove(engine::Vector3 targetPosition);

  // Runs the motion under way, and any that waits behind it, to its end now, through the same
  // end steps as the tween's: what a search that cannot wait for the tweens calls.
  void CompleteMotion();
  // A motion asked for while another runs waits for it (two mechanisms of one board changing
  // in one check); these are those still waiting.
  bool HasPendingMotion() const { return !pending_.empty(); }
  // Drops the motion under way and those waiting, without their end steps (a restore puts
  // the board back itself).
  void CancelMotion();

  // Level editing: the plane area out from under the pivot area and back.
  void ReorientParent();
  void ReorientParentBack();

 private:
  struct Motion {
    bool turn = true;
    int factor = 1;
    engine::Vector3 offset;
  };
  void StartMotion(const Motion& motion);
  // The end steps shared by both motions, from the tiles' refresh on.
  void EndMotion(bool isTurn);
  // The tiles of the boards, their groups and places rounded back onto the grid.
  void SnapToGrid();
  // Every group with a tile on this area's places stands on it whole, hand links included.
  bool HoldsWholeGroups() const;
  // Every tile lands on a free place with the area at this pose.
  bool LandsFree(engine::Vector3 position, engine::Quaternion rotation);
  void RefreshTiles();

  engine::TweenHandle motion_;
  std::vector<Motion> pending_;
};

}  // namespace game
