// Where a button sits on an upright screen, when that differs from its place on a landscape
// one: a thumb reaches the bottom corners of a phone held upright, not the top. It moves the
// button's images (hit area and icon) whenever the screen turns.
//
//   auto* p = undo->gameObject().AddComponent<PortraitPlacement>();
//   p->portrait = {{0, 0}, {0, 0}, {28, 28}};  // bottom left, 28 reference pixels in
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class PortraitPlacement : public engine::Component {
 public:
  // Anchor, pivot and offset as an image's.
  struct Place {
    engine::Vector2 anchor, pivot, offset;
  };
  Place portrait{};

  void Start() override;
  void Update() override;
  static bool IsPortrait();

 private:
  void Apply(bool upright);
  Place landscape_{};  // where the scene put it
  bool upright_ = false;
};

}  // namespace game
