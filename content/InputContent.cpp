// Feature builders of the input side: rotator tiles and plane-rotator buttons. Both features
// are always satisfied; what they do lives in the tile's group. Their faces carry a mark so
// the player sees which tiles turn on a click. Also the look of a roll's ghost. Rotable tiles
// ("UNMOVABLE_ROTABLE", "MOVABLE_ROTABLE") are a tile mobility and need no builder: any feature may
// turn.
#include <string>

#include "content/Catalogue.h"
#include "content/FeatureBuilders.h"
#include "content/MeshBuilder.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/FeaturePlaneRotatorButton.h"
#include "game/core/FeatureRotator.h"
#include "game/input/MovePlaceTile.h"

namespace content {

namespace {

// The mark's local position that sets the foot of its model on the tile's face. Models are
// authored y-up and turned by kModelEuler, so model y runs towards the camera (local -z) and
// the face lies at z = -kTileFace.
engine::Vector3 MarkOnFace(const engine::Mesh* mesh, engine::Vector3 scale) {
  const float foot = mesh ? mesh->boundsMin.y * scale.y : 0.0f;
  return {0, 0, -kTileFace + foot};
}

template <class T>
FeatureRegistration TurningFeature(game::EFeatureType type, const char* name,
                                   const char* objectName, const char* markMesh,
                                   engine::Vector3 markScale) {
  FeatureRegistration b;
  b.type = type;
  b.name = name;
  b.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {}, errors);
  };
  b.build = [objectName, markMesh, markScale](engine::GameObject&, engine::GameObject& holder,
                                              const nlohmann::json&, ErrorSink&) {
    engine::GameObject* feature = engine::GameObject::Create(objectName, &holder.transform());
    feature->AddComponent<T>();
    engine::GameObject* mark = engine::GameObject::Create("Mark", &feature->transform());
    engine::Mesh* mesh = engine::Resources::LoadMesh(markMesh);
    mark->transform().SetLocalPosition(MarkOnFace(mesh, markScale));
    mark->transform().SetLocalScale(markScale);
    mark->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
    auto* renderer = mark->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterials.push_back(engine::Resources::LoadMaterial("Materials/SymbolMat"));
  };
  b.touch.click = T::OnTileClick;
  return b;
}

// A roll's ghost, one per tile of the group, under the ghost's probe (the tile's frame): the
// tile's body, pale and see-through, where the tile lands.
engine::GameObject* BuildRotationGhostTile(engine::Transform* parent) {
  engine::GameObject* look = engine::GameObject::Create("RotationGhostTile", parent);
  engine::GameObject* body = engine::GameObject::Create("Body", &look->transform());
  body->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
  auto* renderer = body->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::Resources::LoadMesh("Models/domino_bg");
  renderer->sharedMaterials.push_back(engine::Resources::LoadMaterial("Materials/GhostMat"));
  return look;
}

void RegisterRollGhostTemplate() {
  engine::Resources::RegisterTemplate(game::MovePlaceTile::kGhostTilePrefab,
                                      BuildRotationGhostTile);
}

}  // namespace

void RegisterInputContent(Catalogue& catalogue) {
  // A rotator's click turns the linked groups with it: the release keeps them linked.
  FeatureRegistration rotator =
      TurningFeature<game::FeatureRotator>(game::EFeatureType::ROTATOR, "ROTATOR", "Rotator",
                                           "Models/domino_circle", {0.6f, 0.15f, 0.6f});
  rotator.touch.keepsGroupsLinkedOnRelease = true;
  catalogue.AddFeature(std::move(rotator));
  catalogue.AddFeature(TurningFeature<game::FeaturePlaneRotatorButton>(
      game::EFeatureType::PLANE_ROTATOR_BUTTON, "PLANE_ROTATOR_BUTTON", "PlaneRotatorButton",
      "Models/cylinder", {0.4f, 0.05f, 0.4f}));
  catalogue.AddResources(RegisterRollGhostTemplate);
}

}  // namespace content
