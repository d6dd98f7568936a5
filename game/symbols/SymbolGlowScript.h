// The glow under a symbol, coloured by its state.
#pragma once

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class SymbolGlowScript : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Color colorTransparent;
  engine::Color colorGood;
  engine::Color colorError;

  void Awake() override;
  void Start() override;
  void SetSpriteBySymbolType(ESymbolType symbolTypeIn);
  static engine::Sprite* GetSpriteFromState(ESymbolType symbolTypeIn);
  void SetConnectionState(EHighlightState stateIn);

 private:
  // The symbol sets the sprite while it is created, before this glow's own creation.
  engine::SpriteRenderer* Renderer();
};

}  // namespace game
