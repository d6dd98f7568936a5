// Stretches a piece between two points every frame.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

// Holds the two end points and the initial pose of the stretched piece. The ends are references to
// other objects' transforms, and no stretching happens while either is unset.
class SymbolConnectorDeformer : public engine::Component {
 public:
  // Per-level.
  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;
  // Start sets this to true, so switching it off takes effect only after Start has run.
  bool updateScale = false;
  // Local x scale per unit of distance between the ends.
  float factor = 1;
  engine::Vector3 originalScale;
  engine::Quaternion originalLocalRotation;
  engine::Vector3 originalLocalPosition;
  bool changeAxisToSecondConnector = true;
  engine::Ref<engine::MeshRenderer> meshRenderer;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetPair(engine::Transform* pair) { end = pair; }
  void SetUpdateScale(bool state) { updateScale = state; }
  void RevertOriginalRotationAndPosition();
  void SetPos(engine::Vector3 startPosition, engine::Vector3 endPosition);
};

}  // namespace game
