// A tile's soft body: sets the deformation modifiers on the tile's outline (through tweens)
// while its group moves or turns, ripples it while its symbol is satisfied, shivers it while in
// error, and swells the gripping character while its hands hold neighbours. The renderer does
// the deforming.
//
//   twist->AnimateMoveInDirection(group.lastDragDirection, group.IsMultiTile());
//   twist->MakeSphere(true, firstHand, false);   // the grip: swell and change the rim colour
#pragma once

#include "engine/Deform.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileScript;
class HandScript;

class TileTwistTest : public engine::Component {
 public:
  engine::Ref<engine::BendModifier> bend;
  engine::Ref<engine::MeltModifier> melt;
  engine::Ref<engine::StretchModifier> stretch;
  engine::Ref<engine::RippleModifier> ripple;
  // Where the body's front should face: minus the object's up vector.
  engine::Vector3 originalForward;
  engine::Ref<TileScript> tileParent;
  bool isChwytakEngaged = false;
  float originalPhase = 0;
  engine::Ref<HandScript> handReference;
  engine::Color chwytakRimEngagedColor;
  engine::Color chwytakRimNormalColor;

  void Start() override;

  void AnimateConnectionState(EHighlightState stateIn);
  void MakeSphere(bool state, HandScript* handReferenceIn, bool revertAnimation);
  void AnimateRotationInDirection(engine::Vector3 directionIn);
  void RefreshOriginalForward();
  void AnimateMoveInDirection(engine::Vector3 directionIn, bool isMultiTile);
  // Repeats while in error, until the transform's tweens are stopped.
  void ShakeScale();
  void ChangeAmplification();
  void OnMoveAnimationComplete();

  // Stops every animation and shows the body at rest at once: unbent, unstretched, swollen and
  // turned towards `hand` when `engaged` (a restored board).
  void ShowAtRest(bool engaged, HandScript* hand);

  // The swell while gripping, and while an engaged character moves.
  static constexpr float kSwollenMelt = 30.1f;
  static constexpr float kMovingMelt = 20;

 private:
  bool IsCharacter() const;
  // The error shake goes on: a shake that ends starts the next.
  bool isShaking = false;
  // Turns the body so that its forward is `forward` and its up stays minus originalForward.
  void FaceTowards(engine::Vector3 forward);
};

}  // namespace game
