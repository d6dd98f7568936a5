// Mesh deformation modifiers. They hold the values the game sets; the renderer bends the
// vertices of the mesh renderer on the same object, in the order the modifiers sit on it.
//
// Each modifier works in a frame of its own: the mesh is scaled by `frameScale`, then turned
// by `frameRotation` (Euler degrees) into it, deformed there and brought back. A frame scale
// below 1 on an axis thus magnifies what the modifier does along that axis.
#pragma once

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace engine {

// The object that the modifiers on it deform; modifiers without a host still hold values.
class ModifierHost : public Component {
 public:
  bool enabled3D = true;
};

// Curls the mesh along `axis` into an arc of `angle` degrees over its extent on that axis
// (its part within the region when limited), curling towards the frame's +x (+y when bending
// along x). The middle of the mesh stays put; when limited, the frame's centre, and what lies
// beyond the region follows its ends.
class BendModifier : public Component {
 public:
  float angle = 0;
  int axis = 1;  // 0 x, 1 y, 2 z
  Vector3 frameScale{1, 1, 1};
  Vector3 frameRotation;
  bool useLimits = false;
  float regionFrom = -1, regionTo = 1;
};

// Sinks the mesh towards its lowest point along `axis` (its highest with `flipAxis`) by
// `amount` percent of its extent, spreading it out there by up to `spread` percent.
class MeltModifier : public Component {
 public:
  float amount = 0;   // percent
  float spread = 26;  // percent
  float flatness = 0;
  int materialType = 0;  // 0 plastic
  int axis = 1;
  bool flipAxis = false;
  Vector3 frameScale{1, 1, 1};
  Vector3 frameRotation;
};

// Lengthens along `axis` by `amount` (a fraction) about the frame's centre and thins across
// it, most in the middle; `amplification` deepens the thinning. When limited, only the region
// stretches and what lies beyond it moves with its ends.
class StretchModifier : public Component {
 public:
  float amount = 0;
  float amplification = 0;
  float regionFrom = -1, regionTo = 1;  // limited region along the axis
  bool useLimits = false;
  int axis = 2;
  Vector3 frameScale{1, 1, 1};
  Vector3 frameRotation;
};

// Circular waves across the frame's x-z plane, dipping along y (never above the mesh):
// `amplitude` deep at the centre, `amplitude2` at the rim, times `flex`; `wave` is the
// wavelength, `phase` in cycles.
class RippleModifier : public Component {
 public:
  float flex = 0;
  float wave = 1;
  float phase = 0;
  float speed = 0;  // cycles per second while animating
  bool animate = false;
  float amplitude = 0.1f;
  float amplitude2 = 0.1f;
  Vector3 frameScale{1, 1, 1};
  Vector3 frameRotation;
  void Update() override;  // advances the phase while animating
};

}  // namespace engine
