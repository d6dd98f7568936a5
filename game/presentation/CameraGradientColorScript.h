// The camera's backdrop: a two-colour vertical gradient (top and bottom, swapped in the root
// scene) made as a 1 x 2 pixel sprite whose bilinear filtering blends the two; the first
// sprite renderer among the camera's children shows it, sized to cover the view.
#pragma once

#include <memory>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace game {

class CameraGradientColorScript : public engine::Component {
 public:
  bool isInitRoot = false;
  engine::Color gradientTop = engine::Color::white();
  engine::Color gradientBottom = engine::Color::white();
  // How far behind the board the backdrop stands, along the camera's view.
  static constexpr float kBackdropDistance = 500;

  void Awake() override;
  void Update() override;
  const engine::Sprite* sprite() const { return sprite_.get(); }

 private:
  void Cover();
  std::unique_ptr<engine::Sprite> sprite_;
  engine::Ref<engine::SpriteRenderer> renderer_;
};

}  // namespace game
