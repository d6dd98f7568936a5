/*
 * Finds the button control and its inner image, remembers what the menu last asked for, and shows
 * it darker and unpressable while `available` answers false. SetAlpha applies a request at once
 * and FadeTo over time; both store it, so Update can replay it through FadeTo when the answer
 * changes.
 */
#include "game/flow/UIButtonScript.h"

#include "engine/Tween.h"
#include "game/flow/InnerImageScript.h"

namespace game {

float UIButtonScript::alpha() const {
  return image ? image->color.a : 0;
}

bool UIButtonScript::interactable() const {
  return button && button->interactable;
}

void UIButtonScript::FindParts() {
  if (!button) button = GetComponent<engine::Button>();
  if (!image) {
    if (InnerImageScript* inner = GetComponentInChildren<InnerImageScript>(true))
      image = inner->GetComponent<engine::Image>();
  }
}

void UIButtonScript::Bind(std::function<void()> onClick) {
  FindParts();
  if (button) button->onClick = std::move(onClick);
}

void UIButtonScript::StopImageTweens() {
  if (image) engine::tween::Kill(image.get());
}

void UIButtonScript::SetAlpha(float a, bool on) {
  FindParts();
  StopImageTweens();
  askedAlpha_ = a;
  askedOn_ = on;
  dimmed_ = Dims(on);
  // The undimmed request stays in askedAlpha_, so dimming never compounds: asked for 1, a dimmed
  // button shows 0.35 and later returns to 1.
  if (image) image->color.a = dimmed_ ? a * kDimmedShare : a;
  SetInteractable(on && !dimmed_);
}

void UIButtonScript::FadeTo(float a, float seconds, bool on) {
  FindParts();
  StopImageTweens();
  askedAlpha_ = a;
  askedOn_ = on;
  dimmed_ = Dims(on);
  if (image) engine::tween::Fade(*image, dimmed_ ? a * kDimmedShare : a, seconds);
  SetInteractable(on && !dimmed_);
}

void UIButtonScript::Update() {
  if (!available || !askedOn_ || Dims(askedOn_) == dimmed_) return;
  FadeTo(askedAlpha_, kFadeSeconds, askedOn_);
}

void UIButtonScript::SetInteractable(bool on) {
  if (button) button->interactable = on;
}

}  // namespace game
