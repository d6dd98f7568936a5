#include "content/Content.h"
#include "content/Looks.h"
#include "content/Materials.h"
#include "content/MeshBuilder.h"
#include "content/Meshes.h"
#include "content/Sprites.h"
#include "content/UiSprites.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace content {

namespace {

// The frost under a tile on ice: a faint glow on the place's plate around the tile's foot. Its
// parent is the tile's outline (a model frame, y out of the board).
engine::GameObject* BuildIceTrail(engine::Transform* parent) {
  engine::GameObject* trail = engine::GameObject::Create("IceTrail", parent);
  engine::GameObject* frost = engine::GameObject::Create("Frost", &trail->transform());
  frost->transform().SetLocalPosition({0, kTileBack - 0.07f, 0});
  frost->transform().SetLocalEulerAngles({90, 0, 0});  // the sprite's plane onto the plate
  auto* sprite = frost->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = engine::Resources::LoadSprite("Sprites/shadow");
  sprite->size = {1.2f, 1.2f};
  sprite->color = engine::Color(0.9f, 0.98f, 1.0f, 0.6f);
  return trail;
}

}  // namespace

void RegisterAssets() {
  RegisterMeshes();
  RegisterMaterials();
  RegisterSprites();
  RegisterUiSprites();
  RegisterLooksAssets();
  engine::Resources::RegisterTemplate("Prefabs/IceTrail", BuildIceTrail);
}

}  // namespace content
