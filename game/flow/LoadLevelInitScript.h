// The level-select glue of the root scene: it keeps the level-select screen alive across
// scene loads, shows and hides it when the in-level menu opens and closes, and starts the
// level whose icon was clicked (once: a second click while it loads is ignored).
#pragma once

#include "engine/Routine.h"
#include "engine/SceneGraph.h"

namespace game {

class LevelSelectIcon;
class LevelSelectScreen;

class LoadLevelInitScript : public engine::Component {
 public:
  // Names in the root scene's data.
  static constexpr const char* kLevelSelectRootName = "LevelSelectRoot";
  static constexpr const char* kCamera2DName = "Camera 2D";
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kDeactivateAfter = 0.5f;
  static constexpr float kClickDelay = 0.3f;
  static constexpr int kFramesToStart = 3;

  engine::Ref<engine::GameObject> levelSelectRoot;
  engine::Ref<engine::GameObject> camera2D;
  int oldCullingMask = 0;
  bool clickHandled = false;

  static LoadLevelInitScript* Get();
  // A second glue arriving with a reloaded root scene destroys itself.
  void Awake() override;
  void Start() override;

  void ShowMenu();
  void HideMenu(bool init);
  void HandleLevelLoad(LevelSelectIcon* icon);
  void SetClickHandled(bool state) { clickHandled = state; }
  engine::Routine ClickCooldown();
  // After an icon's load: a level that did not start lets the player choose again.
  engine::Routine RecoverUnstartedLevel();

 private:
  void FindParts();
  LevelSelectScreen* Screen() const;
  void SlideCamera(float y, float seconds);
  // The menu's tint behind the level-select screen fades with it.
  void FadeMenuCameraColor(bool in);
  bool duplicate_ = false;
};

}  // namespace game
