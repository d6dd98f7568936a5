/*
 * Collects pointer, key and scroll events in the current world's state, where the game's queries
 * read them. Held flags last from press to release, while down and up flags and the scroll last
 * until EndFrame, which must therefore run after the game has read them.
 */
#include "engine/Input.h"

#include <array>

#include "engine/World.h"

namespace engine {

namespace {

constexpr int kButtons = 3;

struct Flags {
  bool held = false, down = false, up = false;
};

struct InputState {
  Vector2 position;
  std::array<Flags, kButtons> buttons;
  std::array<Flags, static_cast<size_t>(Key::COUNT)> keys;
  Vector2 scroll;
  bool touch = false;
  bool multiTouch = true;
};

InputState& S() {
  return World::Current().Module<InputState>(internal::ModuleId::INPUT);
}

// Null for a button outside 0..2; the queries then answer false and presses are ignored.
Flags* Button(int button) {
  if (button < 0 || button >= kButtons) return nullptr;
  return &S().buttons[static_cast<size_t>(button)];
}

Flags* KeyFlags(Key k) {
  // One comparison is enough: a negative value would wrap to a huge index and be refused as well.
  auto i = static_cast<size_t>(k);
  if (i >= S().keys.size()) return nullptr;
  return &S().keys[i];
}

// A press and a release fed before the same frame both show during it.
void Press(Flags* f) {
  // A repeated press while held is ignored, so key repeat gives no second down.
  if (!f || f->held) return;
  f->held = true;
  f->down = true;
}

void Release(Flags* f) {
  // Without a press before it, a release shows no up.
  if (!f || !f->held) return;
  f->held = false;
  f->up = true;
}

}  // namespace

Vector2 Input::mousePosition() {
  return S().position;
}
bool Input::GetMouseButtonDown(int button) {
  auto* f = Button(button);
  return f && f->down;
}
bool Input::GetMouseButton(int button) {
  auto* f = Button(button);
  return f && f->held;
}
bool Input::GetMouseButtonUp(int button) {
  auto* f = Button(button);
  return f && f->up;
}
Vector2 Input::mouseScrollDelta() {
  return S().scroll;
}
bool Input::GetKeyDown(Key k) {
  auto* f = KeyFlags(k);
  return f && f->down;
}
bool Input::GetKey(Key k) {
  auto* f = KeyFlags(k);
  return f && f->held;
}
bool Input::multiTouchEnabled() {
  return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool on) {
  S().multiTouch = on;
}
int Input::touchCount() {
  // Touch is modelled as button 0, so the count is at most 1.
  return S().touch && S().buttons[0].held ? 1 : 0;
}

void Input::SetPointerPosition(Vector2 pixels) {
  S().position = pixels;
}
void Input::PressPointer(int button) {
  Press(Button(button));
}
void Input::ReleasePointer(int button) {
  Release(Button(button));
}
void Input::SetTouch(bool isTouch) {
  S().touch = isTouch;
}
void Input::AddScroll(Vector2 delta) {
  // Adds up, so two events of 1 and 2 in one frame read as 3.
  S().scroll = S().scroll + delta;
}
void Input::PressKey(Key k) {
  Press(KeyFlags(k));
}
void Input::ReleaseKey(Key k) {
  Release(KeyFlags(k));
}

// Leaves held flags and the position alone, as they span frames.
void Input::EndFrame() {
  auto& s = S();
  for (auto& b : s.buttons) b.down = b.up = false;
  for (auto& k : s.keys) k.down = k.up = false;
  s.scroll = {};
}

// Held buttons and keys are let go without showing an up.
void Input::Reset() {
  S() = InputState{};
}

}  // namespace engine
