#include "engine/Renderers.h"

#include "engine/Input.h"
#include "engine/Internal.h"
#include "engine/Time.h"

namespace engine {

// ---- MeshRenderer -----------------------------------------------------------------------------

Material* MeshRenderer::material(size_t i) {
  if (i >= sharedMaterials.size()) return nullptr;
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  if (!instances_[i]) {
    if (!sharedMaterials[i]) return nullptr;
    instances_[i] = sharedMaterials[i]->Clone();
  }
  return instances_[i].get();
}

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

void UIElement::ScreenRect(float& x, float& y, float& w, float& h) const {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const float scale = sh / 1080.0f;
  w = size.x * scale;
  h = size.y * scale;
  x = anchor.x * sw + offset.x * scale - pivot.x * w;
  y = anchor.y * sh + offset.y * scale - pivot.y * h;
}

bool UIElement::ContainsScreenPoint(Vector2 px) const {
  float x, y, w, h;
  ScreenRect(x, y, w, h);
  return px.x >= x && px.x <= x + w && px.y >= y && px.y <= y + h;
}

namespace {
// The image that takes the pointer at `px`: the highest sorting order, later in the
// hierarchy on ties (drawn on top).
Image* TopImageAt(Vector2 px) {
  Image* best = nullptr;
  for (Image* img : GameObject::FindObjectsOfType<Image>()) {
    if (!img->enabled() || !img->raycastTarget || img->gameObject().isDestroyed()) continue;
    if (!img->ContainsScreenPoint(px)) continue;
    if (!best || img->sortingOrder >= best->sortingOrder) best = img;
  }
  return best;
}

Button* UsableButtonOn(Image* img) {
  if (!img) return nullptr;
  Button* b = img->gameObject().GetComponent<Button>();
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return nullptr;
  return b;
}

struct EventState {
  Ref<Button> pressed;
};

Ref<Button>& PressedButton() {
  return World::Current().Module<EventState>(internal::ModuleId::EVENTS).pressed;
}
}  // namespace

namespace internal {
void ResetEventSystem() {
  PressedButton().reset();
}
}  // namespace internal

bool EventSystem::IsPointerOverUI() {
  return TopImageAt(Input::mousePosition()) != nullptr;
}

void EventSystem::Dispatch() {
  Ref<Button>& pressed = PressedButton();
  if (Input::GetMouseButtonDown(0)) pressed = UsableButtonOn(TopImageAt(Input::mousePosition()));
  if (Input::GetMouseButtonUp(0)) {
    Button* b = pressed.get();
    pressed.reset();
    if (b && UsableButtonOn(TopImageAt(Input::mousePosition())) == b && b->onClick) {
      auto action = b->onClick;  // the handler may destroy the button
      action();
    }
  }
}

}  // namespace engine
