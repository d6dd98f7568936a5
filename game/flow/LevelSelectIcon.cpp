/*
 * Gives a level's icon its look and passes its click on. Awake wires the button and calls Refresh,
 * which derives the state from the level-select package and colours the parts by it; Refresh has
 * to run again when the level's flags change. The glue calls Load after its click delay.
 */
#include "game/flow/LevelSelectIcon.h"

#include "engine/LevelSelect.h"
#include "game/flow/LoadLevelInitScript.h"

namespace game {

namespace {
const engine::Color kLockedTile{0.17f, 0.2f, 0.28f, 1};
const engine::Color kOpenTile{0.95f, 0.76f, 0.31f, 1};
const engine::Color kCompletedTile{0.25f, 0.72f, 0.69f, 1};
const engine::Color kLockedText{0.45f, 0.49f, 0.6f, 1};
const engine::Color kDarkText{0.1f, 0.11f, 0.17f, 1};
}  // namespace

void LevelSelectIcon::Awake() {
  if (!tile) tile = GetComponent<engine::Image>();
  if (engine::Button* b = GetComponent<engine::Button>()) {
    b->onClick = [this] {
      if (LoadLevelInitScript* glue = LoadLevelInitScript::Get()) glue->HandleLevelLoad(this);
    };
  }
  Refresh();
}

void LevelSelectIcon::Refresh() {
  // The lock is asked first, so a level that is both locked and completed shows as locked.
  if (engine::LevelSelect::IsLocked(levelName))
    state_ = State::LOCKED;
  else if (engine::LevelSelect::IsCompleted(levelName))
    state_ = State::COMPLETED;
  else
    state_ = State::OPEN;
  if (tile) {
    // The palette colours have alpha 1; keeping the old alpha preserves a fade already applied to
    // the tile.
    const float a = tile->color.a;
    tile->color = state_ == State::LOCKED ? kLockedTile
                  : state_ == State::OPEN ? kOpenTile
                                          : kCompletedTile;
    tile->color.a = a;
  }
  if (number) {
    const float a = number->color.a;
    number->color = state_ == State::LOCKED ? kLockedText
                    : state_ == State::OPEN ? kDarkText
                                            : engine::Color::white();
    number->color.a = a;
  }
  if (badge) {
    badge->sprite = state_ == State::LOCKED ? lockedBadge : completedBadge;
    badge->color = state_ == State::LOCKED ? kLockedText : engine::Color::white();
    // An open level also gets the completed badge assigned above, but the badge is hidden.
    badge->SetEnabled(state_ != State::OPEN);
  }
  if (frame) frame->SetEnabled(levelName == engine::LevelSelect::CurrentLevel());
  if (engine::Button* b = GetComponent<engine::Button>()) b->interactable = state_ != State::LOCKED;
}

void LevelSelectIcon::Load() {
  engine::LevelSelect::LoadLevel(levelName);
}

}  // namespace game
