/*
 * Picks the material a mesh slot draws, turns UI layout in reference pixels into screen
 * rectangles, and routes pointer presses to buttons. Hit testing builds on the layout:
 * TopImageAt() asks images for their rectangle and their faded alpha, and both walk the UIGroups
 * up the hierarchy. Dispatch() keeps the pressed button in the current World's PressState from
 * press to release, so PressBeganOverUI() knows a new press only after Dispatch() has run in that
 * frame.
 */
#include "engine/Renderers.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Internal.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

// ---- MeshRenderer -----------------------------------------------------------------------------

Material* MeshRenderer::material(size_t i) {
  if (i >= sharedMaterials.size()) return nullptr;
  // Growing the list moves the owning pointers but not the materials, so pointers handed out
  // earlier stay valid.
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  if (!instances_[i]) {
    if (!sharedMaterials[i]) return nullptr;
    instances_[i] = sharedMaterials[i]->Clone();
  }
  return instances_[i].get();
}

// Resetting the instance destroys it, so a pointer got from material(i) before this call must not
// be used afterwards.
void MeshRenderer::SetSharedMaterial(size_t i, Material* m) {
  if (i >= sharedMaterials.size()) sharedMaterials.resize(i + 1, nullptr);
  sharedMaterials[i] = m;
  if (i < instances_.size()) instances_[i].reset();
}

Material* MeshRenderer::drawnMaterial(size_t i) const {
  if (i < instances_.size() && instances_[i]) return instances_[i].get();
  return i < sharedMaterials.size() ? sharedMaterials[i] : nullptr;
}

// ---- UI ---------------------------------------------------------------------------------------

namespace {
constexpr float kReferenceSide = 1080;
// At this density a reference pixel is about 0.12 mm: 100 of them make a fingertip.
constexpr float kReferenceDpi = 160.0f / 0.75f;
constexpr float kMaxDensityGrowth = 1.5f;

// Starts at the component's own object, so a group beside the element counts as well as those on
// its ancestors.
template <class F>
void ForGroupsAbove(const Component& c, F&& f) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (const UIGroup* g = t->gameObject().GetComponent<UIGroup>()) f(*g);
}
}  // namespace

// The shorter side sets the lower bound and the density may raise it. With a shorter side of 1080,
// 160 dpi gives 0.75, clamped up to 1, and 320 dpi gives 1.5. The side counts as at least 1, so
// the scale stays above zero and ReferenceSize() can divide by it.
float UIElement::Scale() {
  const float side = static_cast<float>(std::min(Screen::width(), Screen::height()));
  const float bySize = std::max(side, 1.0f) / kReferenceSide;
  const float byDensity = Screen::dpi() / kReferenceDpi;
  return std::clamp(byDensity, bySize, bySize * kMaxDensityGrowth);
}

Vector2 UIElement::ReferenceSize() {
  const float scale = Scale();
  return {static_cast<float>(Screen::width()) / scale,
          static_cast<float>(Screen::height()) / scale};
}

// Group offsets add up in reference pixels before scaling, while the anchor is a share of the real
// screen. At 1080x1920 and scale 1, a centred 100x100 element without offsets gets x = 540 - 50 =
// 490 and y = 960 - 50 = 910.
void UIElement::ScreenRect(float& x, float& y, float& w, float& h) const {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const float scale = Scale();
  Vector2 shift = offset;
  ForGroupsAbove(*this, [&](const UIGroup& g) { shift = shift + g.offset; });
  w = size.x * scale;
  h = size.y * scale;
  x = anchor.x * sw + shift.x * scale - pivot.x * w;
  y = anchor.y * sh + shift.y * scale - pivot.y * h;
}

bool UIElement::ContainsScreenPoint(Vector2 px) const {
  float x, y, w, h;
  ScreenRect(x, y, w, h);
  return px.x >= x && px.x <= x + w && px.y >= y && px.y <= y + h;
}

float UIElement::GroupAlpha() const {
  float a = 1;
  ForGroupsAbove(*this, [&](const UIGroup& g) { a *= g.alpha; });
  return a;
}

namespace {
constexpr float kVisibleAlpha = 0.01f;

Button* UsableButtonOn(const Image* img) {
  if (!img) return nullptr;
  Button* b = img->gameObject().GetComponent<Button>();
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return nullptr;
  return b;
}
}  // namespace

bool Image::BlocksPointer() const {
  if (!enabled() || !raycastTarget || gameObject().isDestroyed()) return false;
  // A usable button keeps a fully transparent image pressable, which allows invisible tap areas.
  return color.a * GroupAlpha() > kVisibleAlpha || UsableButtonOn(this) != nullptr;
}

namespace {
// The image that takes the pointer at `px`: the highest sorting order, later in the
// hierarchy on ties (drawn on top).
Image* TopImageAt(Vector2 px) {
  Image* best = nullptr;
  for (Image* img : GameObject::FindObjectsOfType<Image>()) {
    if (!img->BlocksPointer() || !img->ContainsScreenPoint(px)) continue;
    if (!best || img->sortingOrder >= best->sortingOrder) best = img;
  }
  return best;
}

struct PressState {
  Ref<Button> button;
  Vector2 at;
  bool overUI = false;
};

PressState& Press() {
  return World::Current().Module<PressState>(internal::ModuleId::EVENTS);
}
}  // namespace

namespace internal {
void ResetEventSystem() {
  Press() = PressState{};
}
}  // namespace internal

bool EventSystem::IsPointerOverUI() {
  return TopImageAt(Input::mousePosition()) != nullptr;
}

bool EventSystem::PressBeganOverUI() {
  return Press().overUI;
}

void EventSystem::Dispatch() {
  PressState& press = Press();
  const Vector2 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Image* top = TopImageAt(pointer);
    // Null when the top image carries no usable button; overUI is still set, so a plain panel also
    // claims the press.
    press.button = UsableButtonOn(top);
    press.at = pointer;
    press.overUI = top != nullptr;
  }
  // A press that turned into a drag (a scroll) clicks nothing.
  const Vector2 moved{(pointer.x - press.at.x) / static_cast<float>(std::max(Screen::width(), 1)),
                      (pointer.y - press.at.y) / static_cast<float>(std::max(Screen::height(), 1))};
  // Distances are shares of the screen: 40 pixels sideways on a width of 1000 is 0.04, over the
  // 0.03 limit. Once dropped, the button stays dropped even if the pointer returns.
  if (press.button && moved.magnitude() > Button::kDragCancel) press.button.reset();
  if (Input::GetMouseButtonUp(0)) {
    Button* b = press.button.get();
    press.button.reset();
    // The same button must be on top and usable at release too, so an image that appeared over it
    // meanwhile stops the click.
    if (b && UsableButtonOn(TopImageAt(pointer)) == b && b->onClick) {
      auto action = b->onClick;  // the handler may destroy the button
      action();
    }
  }
}

}  // namespace engine
