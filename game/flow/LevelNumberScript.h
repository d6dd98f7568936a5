// "LEVEL: " and the number of the level in play, shown while the menu is open.
#pragma once

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class LevelNumberScript : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  static LevelNumberScript* Get();
  void Awake() override;
  void FadeIn();
  void FadeOut();
  void SetLevelNumber(int number);
};

}  // namespace game
