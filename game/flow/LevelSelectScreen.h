// The level-select screen: every level's icon in play order on a grid that fits the screen,
// scrolled by dragging (finger or mouse) or with the wheel when the list is taller than the
// space between the title band and the button row. The screen slides with the level-select
// camera ("Camera 2D"): local y 0 shows it, 1000 puts it one screen above.
#pragma once

#include <vector>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class LevelSelectIcon;

class LevelSelectScreen : public engine::Component {
 public:
  static constexpr float kIconSize = 150;
  static constexpr float kIconGap = 40;
  static constexpr float kSideMargin = 50;
  static constexpr float kTopBand = 230;     // the level number above the list
  static constexpr float kBottomBand = 260;  // the menu's buttons below it
  static constexpr float kWheelStep = 80;
  static constexpr float kHiddenCameraY = 1000;

  engine::Ref<engine::Transform> camera2D;
  engine::Ref<engine::UIGroup> list;  // holds the icons; its offset is the scroll
  engine::Ref<engine::Image> background, topBand, bottomBand;
  // Shown at the list's edge while more levels lie beyond it that way.
  engine::Ref<engine::Image> moreAbove, moreBelow;
  std::vector<engine::Ref<LevelSelectIcon>> icons;
  // How far the list is scrolled up, in reference pixels (0: the first row at the top).
  float scroll = 0;

  void Awake() override;
  void Update() override;
  // The icons' locked, open and completed looks from the level-select package; the level in
  // play is scrolled into view when it is out of sight.
  void Refresh();
  // Places the screen where the level-select camera says.
  void FollowCamera();
  // Lays out the grid for the screen's size now; done again whenever the size or the number of
  // icons changes.
  void Layout();
  // Scrolls by the rows that fit on the screen, down the list (1) or up it (-1).
  void TurnPage(int direction);
  int columns() const { return columns_; }
  float maxScroll() const;

 private:
  void LayoutIfStale();
  void Scroll();
  void SetScroll(float value);
  void ScrollToCurrentLevel();

  int columns_ = 1;
  engine::Vector2 laidOutFor_{-1, -1};
  size_t laidOutIcons_ = 0;
  bool dragging_ = false;
  float dragStartY_ = 0, scrollAtPress_ = 0;
};

}  // namespace game
