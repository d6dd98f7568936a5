// The shading under a move area: a skirt that hangs from the board's edge and fogs out with
// depth. It waits hidden (its parent at scale zero) until the level's intro is over, then
// grows; the level's progress lowers the height where the fog begins. Weak devices hide it.
#pragma once

#include <memory>
#include <string>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/presentation/BGGradientScript.h"

namespace game {

class MPTCombinedShadow : public engine::Component {
 public:
  engine::Color colorRed, colorBlue, colorGreen, colorYellow;
  std::string fogHeightStart = "_FogYStartPos", fogHeight = "_FogHeight", fogColor = "_FogColor";
  engine::Vector3 originalScale{1, 1, 1}, originalPosition, originalLocalPosition;
  engine::Material* shadowMaterial = nullptr;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  // The skirt made for this area, when the level built one.
  std::unique_ptr<engine::Mesh> shadowMesh;

  static constexpr float kFarAway = 10000;
  // The parent's depth scale once grown.
  static constexpr float kGrownDepth = 5;

  void Awake() override;
  void Start() override;

  void SetProgressBetween01(float value);
  void ChangeColorTo(BGGradientScript::EColorType type, float animationTime);
  void ChangeQuality();
  void GrowAfterStartAnimation();
  bool hidden() const { return hidden_; }

 private:
  void Hide();
  void Show();
  bool hidden_ = false;
};

}  // namespace game
