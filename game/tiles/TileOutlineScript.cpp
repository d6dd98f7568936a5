/*
 * Gives a tile's body its look for each mobility type and the modifier components that deform its
 * mesh. Awake finds the renderer and the tile, adds the modifiers and strips them again where
 * KeepsDeformation says no. The look setters combine up to three steps: a frame reset, the
 * renderer's enabled flag and a material list passed to SetMaterials. FindRenderer looks the
 * renderer up on demand, so a look can be set before Awake has run.
 */
#include "game/tiles/TileOutlineScript.h"

#include <vector>

#include "engine/Deform.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/QualityManager.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"

namespace game {

using engine::Vector3;

namespace {

constexpr const char* kOutlineBlack = "Materials/SymbolBGOutlineMatBLACK";
constexpr const char* kFaceNormal = "Materials/SymbolBGMat";
constexpr const char* kFaceUnmovable = "Materials/SymbolBGMatUnmovable";
constexpr const char* kFaceJoiner = "Materials/SymbolBGMatJoiner";
constexpr const char* kClickableOutline = "Materials/DominoClickableBG";
constexpr const char* kRoundMesh = "Models/domino_circle";

template <class T>
void DestroyAll(engine::GameObject& object) {
  for (T* component : object.GetComponents<T>()) engine::DestroyImmediate(component);
}

}  // namespace

void TileOutlineScript::Awake() {
  FindRenderer();
  engine::Transform* holder = transform().parent();
  engine::Transform* tile = holder ? holder->parent() : nullptr;
  tileParent = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;

  GameManagerScript* manager = GameManagerScript::Get();
  // Icon scenes stop here, with tileParent set but neither ice trail nor modifiers.
  if (manager && manager->isIconScene) return;

  // The trail comes before the mesh check, so an ice level gives one even to a tile whose body is
  // hidden or has no mesh.
  if (manager && manager->isIceLevel) {
    if (engine::GameObject* trail =
            engine::Resources::Instantiate("Prefabs/IceTrail", &transform()))
      trail->transform().SetLocalPosition(Vector3::zero());
  }

  if (!meshRenderer || !meshRenderer->mesh) return;
  if (tileParent && tileParent->tileMovingType == ETileMovingType::STATIONARY_NO_BG) return;
  AddModifiers();
  // A slow device deforms the character alone, unless it runs in high quality.
  const EFeatureType feature = tileParent ? tileParent->GetFeatureType() : EFeatureType::NONE;
  // Dropping after adding also clears modifiers that were on the object before Awake.
  if (!KeepsDeformation(QualityManager::Get(), feature)) DropModifiers();
}

void TileOutlineScript::FindRenderer() {
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
}

// The host goes on before the modifiers, and DropModifiers removes it after them. A modifier added
// here needs its own line there, or it stays on tiles that should not deform.
void TileOutlineScript::AddModifiers() {
  engine::GameObject& object = gameObject();
  object.AddComponent<engine::ModifierHost>();

  auto* ripple = object.AddComponent<engine::RippleModifier>();
  ripple->speed = 0.5f;
  ripple->amplitude = 0.01f;
  ripple->amplitude2 = 0.01f;
  ripple->flex = 0.7f;
  ripple->wave = 1;
  ripple->frameScale = Vector3(1, 0.3f, 1);

  auto* stretch = object.AddComponent<engine::StretchModifier>();
  stretch->axis = 1;
  stretch->useLimits = true;
  stretch->regionFrom = -0.6f;
  stretch->regionTo = 1.38f;

  auto* bend = object.AddComponent<engine::BendModifier>();
  bend->frameScale = Vector3(1.4f, 1, 1.4f);
  bend->frameRotation = Vector3(0, 90, 0);
  bend->axis = 1;
  bend->useLimits = true;
  bend->regionFrom = -1;
  bend->regionTo = 1;

  object.AddComponent<TileTwistTest>();

  auto* melt = object.AddComponent<engine::MeltModifier>();
  melt->amount = 0;
  melt->spread = 26;
  melt->materialType = 0;
  melt->flatness = 0.827f;
  melt->axis = 1;
  melt->flipAxis = true;
}

// LOW_END ignores isHighQuality, while MID_END and HIGH_END heed it: a CONNECTORS tile gets false
// on both with the flag off, and true once it is set. A level outside these three keeps the
// modifiers.
bool TileOutlineScript::KeepsDeformation(const QualityManager* quality, EFeatureType featureType) {
  if (!quality) return true;
  const bool character = featureType == EFeatureType::CHARACTER;
  switch (quality->deviceLevel) {
    case QualityManager::EDeviceLevel::LOW_END:
      return character;
    case QualityManager::EDeviceLevel::MID_END:
    case QualityManager::EDeviceLevel::HIGH_END:
      return quality->isHighQuality || character;
    default:
      return true;
  }
}

void TileOutlineScript::DropModifiers() {
  engine::GameObject& object = gameObject();
  DestroyAll<engine::RippleModifier>(object);
  DestroyAll<engine::MeltModifier>(object);
  DestroyAll<engine::BendModifier>(object);
  DestroyAll<engine::StretchModifier>(object);
  DestroyAll<engine::ModifierHost>(object);
  DestroyAll<TileTwistTest>(object);
}

void TileOutlineScript::SetMaterials(std::initializer_list<const char*> paths) {
  FindRenderer();
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!renderer) return;
  const size_t count = paths.size();
  // The slot count follows the list: SetStationary's single path cuts a two-slot body down to its
  // outline, and a later two-path call adds slot 1 back as null until its material loads.
  renderer->sharedMaterials.resize(count, nullptr);
  size_t slot = 0;
  for (const char* path : paths) {
    // A missing material keeps what the slot had.
    if (engine::Material* material = engine::Resources::LoadMaterial(path))
      renderer->SetSharedMaterial(slot, material);
    // Counts on even after a failed load, so the face path still lands in slot 1 when the outline
    // material is missing.
    ++slot;
  }
}

void TileOutlineScript::SetJoinerMaterial() {
  SetMaterials({kOutlineBlack, kFaceJoiner});
}

void TileOutlineScript::SetChwytakColorTo(engine::Color colorIn, float duration) {
  FindRenderer();
  if (!meshRenderer || meshRenderer->materialCount() == 0) return;
  engine::Material* outline = meshRenderer->material(0);
  if (!outline) return;
  // A fade still running would overwrite the new colour, so it ends first, also when the colour is
  // set at once.
  engine::tween::Kill(outline);
  if (duration <= 0)
    outline->SetColor("_MainColor", colorIn);
  else
    engine::tween::MaterialColor(*outline, "_MainColor", colorIn, duration);
}

void TileOutlineScript::SetMesh(engine::Mesh* meshIn) {
  FindRenderer();
  if (meshRenderer) meshRenderer->mesh = meshIn;
}

// Scales the holder back too, but leaves rotation and mesh as they are.
void TileOutlineScript::ResetFrame() {
  transform().SetLocalScale(Vector3(1, 1, 1));
  if (engine::Transform* parent = transform().parent()) parent->SetLocalScale(Vector3(1, 1, 1));
  transform().SetLocalPosition(Vector3::zero());
}

void TileOutlineScript::ResetRotableFrame() {
  ResetFrame();
  transform().SetLocalEulerAngles(Vector3(-90, 0, 0));
  // Without the round mesh the body keeps its present one.
  if (engine::Mesh* round = engine::Resources::LoadMesh(kRoundMesh)) SetMesh(round);
}

void TileOutlineScript::SetMovable() {
  ResetFrame();
  FindRenderer();
  // Undoes SetStationaryNoBg, which switches the renderer off.
  if (meshRenderer) meshRenderer->SetEnabled(true);
  SetMaterials({kOutlineBlack, kFaceNormal});
}

void TileOutlineScript::SetUnmovable() {
  ResetFrame();
  FindRenderer();
  if (meshRenderer) meshRenderer->SetEnabled(true);
  SetMaterials({kOutlineBlack, kFaceUnmovable});
}

void TileOutlineScript::SetUnmovableRotable() {
  ResetRotableFrame();
  if (meshRenderer) meshRenderer->SetEnabled(true);
  SetMaterials({kClickableOutline, kFaceUnmovable});
}

void TileOutlineScript::SetMovableRotable() {
  ResetRotableFrame();
  if (meshRenderer) meshRenderer->SetEnabled(true);
  SetMaterials({kClickableOutline, kFaceNormal});
}

// Leaves the frame alone, unlike the movable and unmovable looks, and shows the outline without a
// face.
void TileOutlineScript::SetStationary() {
  FindRenderer();
  if (meshRenderer) meshRenderer->SetEnabled(true);
  SetMaterials({kOutlineBlack});
}

void TileOutlineScript::SetStationaryNoBg() {
  FindRenderer();
  if (meshRenderer) meshRenderer->SetEnabled(false);
}

}  // namespace game
