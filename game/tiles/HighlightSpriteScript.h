// The tile's highlight sprite; kept invisible.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class TileScript;

class HighlightSpriteScript : public engine::Component {
 public:
  // May be empty when no sprite renderer is found; Awake then leaves the colour alone.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<TileScript> TileParent;
  // After Awake, the sprite's own colour with alpha 0.
  engine::Color goodColor = engine::Color::clear();

  void Awake() override;
  void Highlight(EHighlightState stateIn);
};

}  // namespace game
