#include "content/HintMarker.h"

#include "content/FaceParts.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"
#include "game/tiles/TileScript.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr const char* kMarkerName = "HintMarker";
constexpr const char* kMarkerMaterial = "Materials/HintMat";
// Above the tile's face and its feature, towards the camera.
constexpr float kLift = 0.3f;

}  // namespace

void ClearHintMarker() {
  while (GameObject* marker = GameObject::Find(kMarkerName)) engine::DestroyImmediate(marker);
}

bool HintMarkerShown() {
  return GameObject::Find(kMarkerName) != nullptr;
}

void ShowHintMarker(const game::TileScript& tile, const Vector3* dragAxis) {
  ClearHintMarker();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene) return;
  const engine::Transform& t = tile.transform();
  // The tile's forward looks into the board; the marker stands out of it.
  const Vector3 out = -t.forward();
  GameObject* marker = scene->CreateObject(kMarkerName);
  marker->transform().SetPosition(t.position() + out * kLift);
  marker->transform().SetRotation(Quaternion::LookRotation(t.forward(), t.up()));
  // The glow: a thin bright plate a little larger than the tile.
  GameObject* glow = Child("Glow", *marker);
  glow->transform().SetLocalScale({1.05f, 1.05f, 0.02f});
  AddMesh(*glow, "Models/cube", {kMarkerMaterial});
  if (dragAxis) {
    // The arrow: a shaft from the tile's centre along the drag and a head beyond the tile.
    const Vector3 along = marker->transform().InverseTransformDirection(*dragAxis);
    GameObject* arrow =
        Child("Arrow", *marker, {}, Quaternion::FromToRotation(Vector3::right(), along));
    GameObject* shaft = Child("Shaft", *arrow, {0.55f, 0, -0.05f});
    shaft->transform().SetLocalScale({0.9f, 0.14f, 0.06f});
    AddMesh(*shaft, "Models/cube", {kMarkerMaterial});
    GameObject* head = Child("Head", *arrow, {1.05f, 0, -0.05f}, Quaternion::Euler(0, 0, 45));
    head->transform().SetLocalScale({0.32f, 0.32f, 0.06f});
    AddMesh(*head, "Models/cube", {kMarkerMaterial});
  } else {
    // The ring: a flat disc round the tile's centre, for a click.
    GameObject* ring = Child("Ring", *marker, {0, 0, -0.05f}, Quaternion::Euler(90, 0, 0));
    ring->transform().SetLocalScale({0.7f, 0.04f, 0.7f});
    AddMesh(*ring, "Models/cylinder", {kMarkerMaterial});
  }
}

}  // namespace content
