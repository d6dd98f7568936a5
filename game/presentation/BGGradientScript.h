// The level's background: its colour's hue drifts slowly and endlessly through four colour
// themes. Whenever the hue enters another theme's band, the fog, the move-area shadows and the
// inner circle fade to that theme's colours. The background is a sprite whose material
// colour "_MainColor" is the drifting colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/presentation/ColorUtil.h"

namespace game {

class MPTCombinedShadow;
class BGFogAnimationScript;

class BGGradientScript : public engine::Component {
 public:
  enum class EColorType : int { RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3 };
  // Per frame, not scaled by the frame time.
  static constexpr float kHueStep = 0.00009f;
  static constexpr float kHueWrap = 0.98f;

  std::string MainColor = "_MainColor";
  engine::Material* material = nullptr;  // the sprite's own copy
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  HSBColor hSBColor;
  std::vector<engine::Ref<MPTCombinedShadow>> mPTCombinedShadows;
  engine::Ref<BGFogAnimationScript> bGFogAnimationScript;
  EColorType currentColorType = EColorType::RED;
  float bgChangePartsAnimationTime = 4;
  bool redChangeLock = false, blueChangeLock = false, greenChangeLock = false,
       yellowChangeLock = false, redChangeLock2 = false;

  static BGGradientScript* Get();

  void Awake() override;
  void Start() override;
  void Update() override;

  void RefreshAllReferences();
  EColorType GetCurrentColorType() const { return currentColorType; }
  HSBColor GetHSBColor() const { return hSBColor; }
  void SetColor(engine::Color color);

  // The theme band of `hue` and the index of its lock (0 to 4); none on a bound.
  struct Band {
    EColorType type;
    int lock;
  };
  static std::optional<Band> BandOf(float hue);

 private:
  bool* Lock(int index);
  void EnterBand(const Band& band);
};

}  // namespace game
