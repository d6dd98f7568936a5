/*
 * Makes the highlight sprite fully transparent at creation; Highlight ignores its state, so
 * nothing here shows the sprite again.
 */
#include "game/tiles/HighlightSpriteScript.h"

#include "game/tiles/TileScript.h"

namespace game {

void HighlightSpriteScript::Awake() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  TileParent = GetComponentInParent<TileScript>(true);
  if (!spriteRenderer) return;
  goodColor = spriteRenderer->color;
  // Red, green and blue stay those of the sprite.
  goodColor.a = 0;
  spriteRenderer->color = goodColor;
}

void HighlightSpriteScript::Highlight(EHighlightState stateIn) {
  (void)stateIn;
}

}  // namespace game
