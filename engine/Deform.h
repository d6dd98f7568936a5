// Mesh deformation modifiers. They hold the values the game sets; the renderer bends the
// vertices of the mesh renderer on the same object.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace engine {

// The object that the modifiers on it deform; modifiers without a host still hold values.
class ModifierHost : public Component {
 public:
  bool enabled3D = true;
};

class BendModifier : public Component {
 public:
  float angle = 0;  // degrees over the mesh height
  int axis = 1;     // bend along local 0 x, 1 y, 2 z
  Vector3 frameScale{1, 1, 1};
};

class MeltModifier : public Component {
 public:
  float amount = 0;   // percent
  float spread = 26;  // percent
  float flatness = 0;
  int materialType = 0;  // 0 plastic
};

class StretchModifier : public Component {
 public:
  float amount = 0;
  float amplification = 0;
  float regionFrom = -1, regionTo = 1;  // limited region along the axis
  bool useLimits = false;
  int axis = 2;
};

class RippleModifier : public Component {
 public:
  float flex = 0;
  float wave = 1;
  float phase = 0;
  float speed = 0;
  bool animate = false;
  float amplitude = 0.1f;
  void Update() override;  // advances the phase while animating
};

}  // namespace engine
