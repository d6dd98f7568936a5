// What a tile's feature adds to a touch on its tile. Each feature type's registration in content
// (content/Catalogue.h) gives every tile it builds one; TileTouchCollider keeps its own order of
// steps and asks this where a step depends on the feature. A tile made without one takes a
// touch as a featureless tile does.
//
//   touch.gripsWhenUnmovable = true;                   // the character
//   touch.click = FeatureRotator::OnTileClick;          // turns the group on a click
#pragma once

namespace game {

class TileGroupScript;
class TileScript;
class TileTouchCollider;

// What a feature's click did.
enum class EClickOutcome : int {
  // Acted or not; the tile's own rule follows (a rotable tile turns).
  GO_ON = 0,
  // Nothing more: the release ends as a plain one ("CLICK", reset, full check).
  RELEASE = 1,
  // The click started an action that resets the collider when it is over.
  HANDLED = 2,
};

struct FeatureTouch {
  // A press goes through while the tile is unmovable and its group stands alone, and then
  // plans no moves: the character grips with its hands.
  bool gripsWhenUnmovable = false;
  // The release keeps grouped groups linked, so the click's turn takes them along.
  bool keepsGroupsLinkedOnRelease = false;
  // The feature's click, tested before the tile's own rule. None: GO_ON.
  EClickOutcome (*click)(TileTouchCollider& collider, TileScript& tile,
                         TileGroupScript& group) = nullptr;
  // When a click turns the rotable tile: after its sound, before the turn.
  void (*beforeClickTurn)(TileGroupScript& group) = nullptr;

  // A click on the tile does something of the feature's own.
  bool ReactsToClick() const { return click != nullptr; }

  friend bool operator==(const FeatureTouch&, const FeatureTouch&) = default;
};

}  // namespace game
