/*
 * Lays a piece between two transforms by moving, turning and scaling it. Start records the initial
 * pose and switches the per-frame update on; Update then calls SetPos while both ends are set.
 */
#include "game/symbols/SymbolConnectorDeformer.h"

namespace game {

using engine::Vector3;

void SymbolConnectorDeformer::Awake() {
  meshRenderer = GetComponent<engine::MeshRenderer>();
}

void SymbolConnectorDeformer::Start() {
  originalScale = transform().localScale();
  originalLocalRotation = transform().localRotation();
  originalLocalPosition = transform().localPosition();
  updateScale = true;
}

void SymbolConnectorDeformer::Update() {
  if (updateScale && start && end) SetPos(start->position(), end->position());
}

// The scale is not restored here. With updateScale on and both ends set, the next Update
// overwrites the restored pose.
void SymbolConnectorDeformer::RevertOriginalRotationAndPosition() {
  transform().SetLocalRotation(originalLocalRotation);
  transform().SetLocalPosition(originalLocalPosition);
}

// Centres the piece between the points and turns its x axis along the line. Only the x scale
// changes: a distance of 3 with factor 0.5 gives 1.5.
void SymbolConnectorDeformer::SetPos(Vector3 startPosition, Vector3 endPosition) {
  const Vector3 d = endPosition - startPosition;
  transform().SetPosition(startPosition + d / 2);
  transform().SetRotation(engine::Quaternion::FromToRotation(Vector3::right(), d));
  const Vector3 s = transform().localScale();
  transform().SetLocalScale(Vector3(d.magnitude() * factor, s.y, s.z));
}

}  // namespace game
