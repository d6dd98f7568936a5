// The gripping character's hands: a click grips every neighbouring group a hand reaches (the
// groups link both ways and then move together) or lets go of everything the grip holds.
#include "engine/Physics.h"
#include "game/core/LayersAndTags.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

using engine::Vector3;

void TileScript::ConnectToHands() {
  // A tile without hands has nothing to grip with.
  if (hands.empty()) return;
  HandScript* firstHand = hands.front().get();
  if (isHandsConnected) {
    isHandsConnected = false;
    if (TileGroupParent) TileGroupParent->DisconnectHands(*this);
    for (const engine::Ref<HandScript>& hand : hands)
      if (hand) hand->Disconnect();
    if (tileTwistTest) tileTwistTest->MakeSphere(false, firstHand, false);
    return;
  }
  // The grip holds when any hand gripped: letting go must undo every hand's links.
  bool gripped = false;
  for (const engine::Ref<HandScript>& hand : hands)
    if (hand && RaycastForHandConnection(hand.get(), hand->ReachDirection())) gripped = true;
  isHandsConnected = gripped;
  if (tileTwistTest) {
    tileTwistTest->MakeSphere(true, firstHand, false);
    // Nothing in reach: the body swells and falls back.
    if (!isHandsConnected) tileTwistTest->MakeSphere(true, firstHand, true);
  }
}

bool TileScript::RaycastForHandConnection(HandScript* handToMoveIn, Vector3 directionIn) {
  TileGroupScript* own = TileGroupParent.get();
  if (!handToMoveIn || !own) return false;
  bool result = false;
  const Vector3 from = transform().position() + transform().forward() * handGripDepth;
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, directionIn)) {
    if (!hit.collider->gameObject().CompareTag(LayersAndTags::Tag::TOUCH_COLLIDER)) continue;
    TileTouchCollider* touch = hit.collider->gameObject().GetComponent<TileTouchCollider>();
    TileScript* other = touch ? touch->TileParent.get() : nullptr;
    TileGroupScript* held = other ? other->TileGroupParent.get() : nullptr;
    if (!other || other == this || !held || held == own || hit.distance > handGripReach) continue;
    const ETileMovingType type = other->tileMovingType;
    if (type == ETileMovingType::STATIONARY || type == ETileMovingType::STATIONARY_NO_BG ||
        other->GetFeatureType() == EFeatureType::PLANE_ROTATOR_BUTTON)
      continue;
    // A character that moves makes what it holds draggable while it holds it.
    if (tileMovingType == ETileMovingType::MOVABLE) {
      touch->SetColliderActiveForHandConnection(true);
      handToMoveIn->madeDraggable.emplace_back(touch);
    }
    held->AddConnectedGroup(own);
    own->AddConnectedGroup(held);
    handToMoveIn->heldGroups.emplace_back(held);
    result = true;
  }
  if (result)
    handToMoveIn->Connect();
  else
    handToMoveIn->AnimateNoConnection();
  return result;
}

}  // namespace game
