// What the front end draws: mesh renderers, sprite renderers, and screen-space UI (text,
// images, buttons). The game only sets their fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  Mesh* mesh = nullptr;
  bool castShadows = false;
  int sortingOrder = 0;

  // Shared materials as loaded; index i draws submesh i.
  std::vector<Material*> sharedMaterials;
  // This renderer's own copy of material i, made on first access (tweens change one tile only).
  Material* material(size_t i = 0);
  void SetSharedMaterial(size_t i, Material* m);  // drops the instance of slot i
  size_t materialCount() const { return sharedMaterials.size(); }
  // The material drawn in slot i (the instance when there is one).
  Material* drawnMaterial(size_t i) const;

 private:
  std::vector<std::unique_ptr<Material>> instances_;
};

class SpriteRenderer final : public Component {
 public:
  Sprite* sprite = nullptr;
  Color color = Color::white();
  Vector2 size{1, 1};  // world units on the object's local x and y
  int sortingOrder = 0;
  bool additive = false;
  // Optional, its own: "_MainColor" tints the sprite and the render queue orders it (below
  // 2000: drawn first, behind everything, as a backdrop).
  std::unique_ptr<Material> material;
};

// Screen-space UI. Anchor is a viewport point (0..1, origin bottom left); offset and size are
// in reference pixels, which Scale() turns into pixels of this screen. A UIGroup on an
// ancestor moves its elements with it and fades them.
class UIElement : public Component {
 public:
  Vector2 anchor{0.5f, 0.5f};
  Vector2 offset{0, 0};
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
  int sortingOrder = 0;
  // Screen rectangle in pixels (x, y of the bottom-left corner; w, h).
  void ScreenRect(float& x, float& y, float& w, float& h) const;
  bool ContainsScreenPoint(Vector2 px) const;
  // The product of the alphas of the UIGroups above it (1 without any).
  float GroupAlpha() const;

  // Pixels per reference pixel: 1 on a screen whose shorter side has 1080 pixels, grown up to
  // 1.5 times that on dense screens, so that a 100-pixel button stays about a fingertip wide.
  static float Scale();
  // The screen's size in reference pixels.
  static Vector2 ReferenceSize();
};

// Moves and fades every UI element below it: a panel that slides, scrolls or fades as one.
class UIGroup : public Component {
 public:
  Vector2 offset{0, 0};  // reference pixels
  float alpha = 1;
};

enum class TextAlign { LEFT, CENTER, RIGHT };

class Text final : public UIElement {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 48;  // reference pixels
  TextAlign align = TextAlign::CENTER;
};

class Image final : public UIElement {
 public:
  Sprite* sprite = nullptr;  // null: a plain rectangle
  Color color = Color::white();
  bool raycastTarget = true;
  // Takes the pointer: a raycast target that shows, or that carries a usable button. An
  // image faded out without a button to press lets the pointer through to what lies below.
  bool BlocksPointer() const;
};

// A clickable image: a press and release over its rectangle call onClick. A press that drags
// further than kDragCancel (in viewport units, each screen axis 0..1) is not a click: it
// scrolls.
class Button : public Component {
 public:
  static constexpr float kDragCancel = 0.03f;
  bool interactable = true;
  std::function<void()> onClick;
};

class EventSystem {
 public:
  // Whether the pointer is over an active image that takes it (Image::BlocksPointer).
  static bool IsPointerOverUI();
  // Whether the press of the primary pointer this frame, or the one still held, began over
  // such an image: the press belongs to the UI, not to what lies behind it.
  static bool PressBeganOverUI();
  // Called by the main loop: presses and releases reach buttons.
  static void Dispatch();
};

}  // namespace engine
