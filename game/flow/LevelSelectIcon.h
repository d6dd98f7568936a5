// One level of the level-select screen: its number on a tile that shows whether the level is
// locked (dark, a padlock, not pressable), open (bright) or completed (a check mark); a frame
// marks the level in play. A click goes through the level-select glue's HandleLevelLoad, which
// loads it once.
#pragma once

#include <string>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class LevelSelectIcon : public engine::Component {
 public:
  enum class State { LOCKED, OPEN, COMPLETED };

  std::string levelName;
  engine::Ref<engine::Image> tile;   // the pressable tile (on this object)
  engine::Ref<engine::Text> number;  // the level's number
  engine::Ref<engine::Image> badge;  // padlock or check mark
  engine::Ref<engine::Image> frame;  // around the level in play
  engine::Sprite* lockedBadge = nullptr;
  engine::Sprite* completedBadge = nullptr;

  void Awake() override;
  // Reads the level's flags from the level-select package.
  void Refresh();
  State state() const { return state_; }
  // The icon's own load operation: the level becomes current and its scene loads.
  void Load();

 private:
  State state_ = State::LOCKED;
};

}  // namespace game
