// The symbol's own mesh.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileScript;

class SymbolMesh : public engine::Component {
 public:
  // The engine's mesh renderer carries the mesh too: it serves as the mesh filter.
  engine::Ref<engine::MeshRenderer> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Vector3 originalLocalPosition;
  engine::Vector3 goodPosition;
  engine::Ref<TileScript> TileParent;

  void Awake() override;
  void SetMesh(engine::Mesh* meshIn);
  void Highlight(EHighlightState stateIn);
  void SetMaterial(engine::Material* materialIn);
  static engine::Material* GetMaterialFromState(EHighlightState stateIn);
};

}  // namespace game
