// Feature builders of the input side: rotator tiles and plane-rotator buttons. Both features
// are always satisfied; what they do lives in the tile's group. Their faces carry a mark so
// the player sees which tiles turn on a click. Rotable tiles ("UNMOVABLE_ROTABLE",
// "MOVABLE_ROTABLE") are a tile mobility and need no builder: any feature may turn.
#include <string>

#include "content/Content.h"
#include "content/FeatureBuilders.h"
#include "content/MeshBuilder.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/FeaturePlaneRotatorButton.h"
#include "game/core/FeatureRotator.h"

namespace content {

namespace {

// Drawn a little in front of the tile's face, towards the camera.
constexpr engine::Vector3 kMarkOffset{0, 0, -0.26f};

template <class T>
FeatureBuilder TurningFeature(const char* objectName, const char* markMesh,
                              engine::Vector3 markScale) {
  FeatureBuilder b;
  b.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {}, errors);
  };
  b.build = [objectName, markMesh, markScale](engine::GameObject&, engine::GameObject& holder,
                                              const nlohmann::json&, ErrorSink&) {
    engine::GameObject* feature = engine::GameObject::Create(objectName, &holder.transform());
    feature->AddComponent<T>();
    engine::GameObject* mark = engine::GameObject::Create("Mark", &feature->transform());
    mark->transform().SetLocalPosition(kMarkOffset);
    mark->transform().SetLocalScale(markScale);
    mark->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
    auto* renderer = mark->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Resources::LoadMesh(markMesh);
    renderer->sharedMaterials.push_back(engine::Resources::LoadMaterial("Materials/SymbolMat"));
  };
  return b;
}

}  // namespace

void RegisterInputContent() {
  RegisterFeatureBuilder("ROTATOR", TurningFeature<game::FeatureRotator>(
                                        "Rotator", "Models/domino_circle", {0.6f, 0.6f, 0.6f}));
  RegisterFeatureBuilder("PLANE_ROTATOR_BUTTON",
                         TurningFeature<game::FeaturePlaneRotatorButton>(
                             "PlaneRotatorButton", "Models/cylinder", {0.4f, 0.05f, 0.4f}));
}

}  // namespace content
