// What every button of the in-level menu shares: its button control and its inner image (the
// child carrying InnerImageScript), whose alpha shows whether the button is available.
// Buttons fade in and out with the menu; a fade stops the inner image's running tweens first.
//
//   class MuteButton : public UIButtonScript {
//     void Awake() override { FindParts(); Bind([this] { ToggleMute(); }); }
//     void FadeIn() override { FadeTo(isMute ? muteAlpha : 1, kFadeSeconds, true); }
//   };
#pragma once

#include <functional>

#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {

class UIButtonScript : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  // A dimmed button keeps this share of its shown alpha: plainly darker, its icon still read.
  static constexpr float kDimmedShare = 0.35f;

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  // Set by whoever runs the game (undo, restart): while it answers false there is nothing for
  // the button to do, and the shown button is dimmed and takes no press.
  std::function<bool()> available;

  // How the button shows and hides with the menu; by default fully on and off.
  virtual void FadeIn() { FadeTo(1, kFadeSeconds, true); }
  virtual void FadeOut() { FadeTo(0, kFadeSeconds, false); }
  virtual void FadeInInstant() { SetAlpha(1, true); }
  virtual void FadeOutInstant() { SetAlpha(0, false); }

  float alpha() const;
  bool interactable() const;
  bool dimmed() const { return dimmed_; }

  // Follows `available` while the button shows.
  void Update() override;

 protected:
  // The control on this object and the inner image among the children; safe to call again.
  void FindParts();
  // The click handler of the control.
  void Bind(std::function<void()> onClick);
  void StopImageTweens();
  void SetAlpha(float alpha, bool interactable);
  void FadeTo(float alpha, float seconds, bool interactable);
  void SetInteractable(bool interactable);

 private:
  // What the menu last asked for; a dimmed button shows less of it.
  float askedAlpha_ = 0;
  bool askedOn_ = false;
  bool dimmed_ = false;
  bool Dims(bool on) const { return on && available && !available(); }
};

}  // namespace game
