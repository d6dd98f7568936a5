/*
 * Lays the level icons out on a centred grid and keeps the list's scroll within its range. Update
 * first renews a stale layout, then reads the pointer and wheel, then follows the camera. Layout
 * sets the column count and the laid-out size that the scroll arithmetic uses, so it has to run
 * before any scrolling. Scroll changes go through SetScroll, which clamps the value, moves the
 * list and switches the arrows.
 */
#include "game/flow/LevelSelectScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Time.h"
#include "game/flow/LevelSelectIcon.h"

namespace game {

using engine::Vector2;

void LevelSelectScreen::Awake() {
  if (!GetComponent<engine::UIGroup>()) gameObject().AddComponent<engine::UIGroup>();
  Layout();
}

void LevelSelectScreen::Update() {
  LayoutIfStale();
  Scroll();
  FollowCamera();
}

void LevelSelectScreen::LayoutIfStale() {
  const Vector2 size = engine::UIElement::ReferenceSize();
  if (size.x != laidOutFor_.x || size.y != laidOutFor_.y || icons.size() != laidOutIcons_) Layout();
}

void LevelSelectScreen::Refresh() {
  for (const auto& icon : icons)
    if (icon) icon->Refresh();
  // Must come before the scroll, which relies on columns_ and laidOutFor_.
  LayoutIfStale();
  ScrollToCurrentLevel();
}

void LevelSelectScreen::ScrollToCurrentLevel() {
  const std::string current = engine::LevelSelect::CurrentLevel();
  const auto it = std::find_if(icons.begin(), icons.end(), [&](const auto& icon) {
    return icon && icon->levelName == current;
  });
  if (it == icons.end()) return;
  const int row = static_cast<int>(it - icons.begin()) / columns_;
  const float pitch = kIconSize + kIconGap;
  // From the list's top edge, unscrolled.
  const float top = kIconGap + static_cast<float>(row) * pitch;
  const float room = laidOutFor_.y - kTopBand - kBottomBand;
  // With a room of 1430, an unscrolled list and the level in row 8, top is 40 + 8 * 190 = 1560 and
  // the icon ends at 1710, so the list scrolls to 1710 + 40 - 1430 = 320. An icon already in full
  // view moves nothing.
  if (top < scroll)
    SetScroll(top - kIconGap);
  else if (top + kIconSize > scroll + room)
    SetScroll(top + kIconSize + kIconGap - room);
}

void LevelSelectScreen::FollowCamera() {
  engine::UIGroup* group = GetComponent<engine::UIGroup>();
  if (!group || !camera2D) return;
  // A camera at y 500 puts the group half a screen up, at 1000 a whole one.
  group->offset.y =
      camera2D->localPosition().y / kHiddenCameraY * engine::UIElement::ReferenceSize().y;
}

void LevelSelectScreen::Layout() {
  const Vector2 size = engine::UIElement::ReferenceSize();
  laidOutFor_ = size;
  laidOutIcons_ = icons.size();
  const float pitch = kIconSize + kIconGap;
  // A row of n icons needs n * 190 - 40 pixels, hence the added gap: a width of 1080 gives 1020 /
  // 190, so five fit.
  const int fit = std::max(1, static_cast<int>((size.x - 2 * kSideMargin + kIconGap) / pitch));
  const int count = static_cast<int>(icons.size());
  // As few rows as fit, filled evenly: ten levels are two rows of five, not nine and one.
  const int rows = std::max(1, (count + fit - 1) / fit);
  columns_ = std::max(1, (count + rows - 1) / rows);
  for (int i = 0; i < count; ++i) {
    LevelSelectIcon* icon = icons[static_cast<size_t>(i)].get();
    engine::Image* tile = icon ? icon->tile.get() : nullptr;
    if (!tile) continue;
    const int row = i / columns_, col = i % columns_;
    tile->anchor = {0.5f, 1};
    tile->pivot = {0.5f, 0.5f};
    tile->size = {kIconSize, kIconSize};
    // With five columns the offsets run from -380 to 380 around the centre; row 0 has its middle
    // 230 + 40 + 75 = 345 below the top.
    tile->offset = {(static_cast<float>(col) - static_cast<float>(columns_ - 1) / 2) * pitch,
                    -(kTopBand + kIconGap + kIconSize / 2 + static_cast<float>(row) * pitch)};
    // The number and the badge sit on their tile.
    if (icon->number) {
      icon->number->anchor = tile->anchor;
      icon->number->size = tile->size;
      icon->number->offset = tile->offset;
    }
    if (icon->frame) {
      icon->frame->anchor = tile->anchor;
      icon->frame->size = tile->size * 1.16f;
      icon->frame->offset = tile->offset;
    }
    if (icon->badge) {
      icon->badge->anchor = tile->anchor;
      icon->badge->size = {kIconSize * 0.36f, kIconSize * 0.36f};
      icon->badge->offset = tile->offset + Vector2{kIconSize * 0.3f, -kIconSize * 0.3f};
    }
  }
  auto band = [&](engine::Image* img, float y, float h, Vector2 anchor, Vector2 pivot) {
    if (!img) return;
    img->anchor = anchor;
    img->pivot = pivot;
    img->offset = {0, y};
    img->size = {size.x, h};
  };
  band(background.get(), 0, size.y, {0.5f, 0}, {0.5f, 0});
  band(topBand.get(), 0, kTopBand, {0.5f, 1}, {0.5f, 1});
  band(bottomBand.get(), 0, kBottomBand, {0.5f, 0}, {0.5f, 0});
  // On the bands, by the list's cut edges.
  const float chevron = kIconGap * 1.6f;
  if (moreAbove) {
    moreAbove->anchor = {0.5f, 1};
    moreAbove->offset = {0, -(kTopBand - chevron / 2)};
    moreAbove->size = {chevron * 2, chevron};
  }
  if (moreBelow) {
    moreBelow->anchor = {0.5f, 0};
    moreBelow->offset = {0, kBottomBand - chevron / 2};
    moreBelow->size = {chevron * 2, chevron};
  }
  // A new size or icon count can shrink the range, so the present scroll is clamped again.
  SetScroll(scroll);
}

float LevelSelectScreen::maxScroll() const {
  const int count = static_cast<int>(icons.size());
  const int rows = (count + columns_ - 1) / columns_;
  // Ten rows take 10 * 190 + 40 = 1940 pixels; in a room of 1430 that leaves 510 to scroll. A list
  // that fits gives 0.
  const float content = static_cast<float>(rows) * (kIconSize + kIconGap) + kIconGap;
  const float room = laidOutFor_.y - kTopBand - kBottomBand;
  return std::max(0.0f, content - room);
}

void LevelSelectScreen::SetScroll(float value) {
  const float most = maxScroll();
  scroll = std::clamp(value, 0.0f, most);
  if (list) list->offset = {0, scroll};
  // Half a pixel of tolerance keeps an arrow from showing for a rounding remainder at either end.
  if (moreAbove) moreAbove->SetEnabled(scroll > 0.5f);
  if (moreBelow) moreBelow->SetEnabled(scroll < most - 0.5f);
}

void LevelSelectScreen::TurnPage(int direction) {
  const float pitch = kIconSize + kIconGap;
  const float room = laidOutFor_.y - kTopBand - kBottomBand;
  const float rows = std::max(1.0f, std::floor(room / pitch));
  SetScroll(scroll + static_cast<float>(direction) * rows * pitch);
}

void LevelSelectScreen::Scroll() {
  const float scale = engine::UIElement::Scale();
  const Vector2 pointer = engine::Input::mousePosition();
  const float pointerY = pointer.y / scale;  // reference pixels from the bottom
  // While the screen is slid away by a unit or more, no new drag starts and the wheel does
  // nothing.
  const bool shown = !camera2D || std::fabs(camera2D->localPosition().y) < 1;
  const bool inList = shown && pointerY > kBottomBand && pointerY < laidOutFor_.y - kTopBand;
  if (engine::Input::GetMouseButtonDown(0) && inList) {
    dragging_ = true;
    dragStartY_ = pointerY;
    scrollAtPress_ = scroll;
  }
  // A drag goes on outside the list until the button is released. The scroll is taken from the
  // press position and not added up frame by frame, so a pointer that returns brings the list
  // back.
  if (dragging_) {
    if (engine::Input::GetMouseButton(0))
      SetScroll(scrollAtPress_ + (pointerY - dragStartY_));
    else
      dragging_ = false;
  }
  const float wheel = engine::Input::mouseScrollDelta().y;
  if (wheel != 0 && inList) SetScroll(scroll - wheel * kWheelStep);
}

}  // namespace game
