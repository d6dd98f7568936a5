/*
 * Looks up the tile three levels above and the mesh renderer when the symbol is created, and gives
 * symbols on tiles that cannot move their lighter materials. After that, SetMesh swaps the shape,
 * and Highlight turns a state into a material name, loads it and hands it to SetMaterial. State
 * changes write material slot 0 only; slot 1 is written in Awake alone.
 */
#include "game/symbols/SymbolMesh.h"

#include "game/symbols/SymbolNames.h"
#include "game/tiles/TileScript.h"

namespace game {

namespace {

constexpr float kGoodLift = 0.03f;

}  // namespace

void SymbolMesh::Awake() {
  engine::Transform* t = &transform();
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  TileParent = t ? t->gameObject().GetComponent<TileScript>() : nullptr;
  meshFilter = GetComponent<engine::MeshRenderer>();
  meshRenderer = meshFilter;
  originalLocalPosition = transform().localPosition();
  goodPosition = originalLocalPosition + engine::Vector3(0, 0, kGoodLift);

  // Without a tile the moving type is unknown, so the materials stay as they are.
  if (!TileParent || !meshRenderer) return;
  const ETileMovingType type = TileParent->GetTileMovingType();
  // Symbols that cannot move are drawn in the lighter "off" look.
  if (type == ETileMovingType::UNMOVABLE || type == ETileMovingType::UNMOVABLE_ROTABLE ||
      type == ETileMovingType::STATIONARY) {
    // The arms' marks below the mesh take the symbol's colour.
    if (engine::Material* m = engine::Resources::LoadMaterial("Materials/SymbolMatOFF_Light"))
      for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>())
        r->SetSharedMaterial(0, m);
    if (engine::Material* m = engine::Resources::LoadMaterial("Materials/SymbolMatBottom_Light"))
      meshRenderer->SetSharedMaterial(1, m);
  }
}

void SymbolMesh::SetMesh(engine::Mesh* meshIn) {
  // Works before Awake too: an empty reference is looked up here on demand.
  if (!meshFilter) meshFilter = GetComponent<engine::MeshRenderer>();
  if (meshFilter) meshFilter->mesh = meshIn;
}

void SymbolMesh::Highlight(EHighlightState stateIn) {
  SetMaterial(GetMaterialFromState(stateIn));
}

void SymbolMesh::SetMaterial(engine::Material* materialIn) {
  // A null material keeps the current look. So does a call before Awake, which alone fills
  // meshRenderer.
  if (materialIn && meshRenderer) meshRenderer->SetSharedMaterial(0, materialIn);
}

engine::Material* SymbolMesh::GetMaterialFromState(EHighlightState stateIn) {
  return engine::Resources::LoadMaterial("Materials/SymbolMat" +
                                         SymbolNames::HighlightStateName(stateIn));
}

}  // namespace game
