// The tile's outlined mesh two levels below the tile: its look per mobility and its
// deformation modifiers.
#pragma once

#include <initializer_list>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileScript;
class QualityManager;

class TileOutlineScript : public engine::Component {
 public:
  // First material the outline, second the face.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<TileScript> tileParent;

  void Awake() override;

  void SetJoinerMaterial();
  // The outline's rim colour, over `duration` seconds (at once for 0).
  void SetChwytakColorTo(engine::Color colorIn, float duration = 0.2f);
  void SetMesh(engine::Mesh* meshIn);
  void SetMovable();
  void SetUnmovable();
  void SetStationary();
  void SetStationaryNoBg();
  void SetUnmovableRotable();
  void SetMovableRotable();

  // The device quality rule: whether a tile with this feature keeps its deformation modifiers
  // and animator (always, without a quality manager).
  static bool KeepsDeformation(const QualityManager* quality, EFeatureType featureType);

 private:
  void FindRenderer();
  void ResetFrame();
  void ResetRotableFrame();
  // A path without a material leaves its slot out.
  void SetMaterials(std::initializer_list<const char*> paths);
  void AddModifiers();
  void DropModifiers();
};

}  // namespace game
