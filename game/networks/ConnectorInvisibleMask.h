// The mask over an open connector end, switched by the end's direction. On an empty tile it
// moves to where the missing tile's edge would be.
#pragma once

#include "engine/Math.h"
#include "game/networks/ConnectorEndPiece.h"

namespace game {

class ConnectorInvisibleMask : public ConnectorEndPiece {
 public:
  // Where the mask goes on an empty tile, in its node's frame.
  static constexpr float kEmptyTileLocalX = -0.51f;

  void Awake() override { originalLocalPosition = transform().localPosition(); }

  void ChangeToEmptyTilePosition(bool state) {
    const engine::Vector3 p = transform().localPosition();
    transform().SetLocalPosition(state ? engine::Vector3(kEmptyTileLocalX, p.y, p.z)
                                       : originalLocalPosition);
  }

 private:
  engine::Vector3 originalLocalPosition;
};

}  // namespace game
