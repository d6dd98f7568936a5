// The glow pillars of one symbol, moved by one record: each pillar rises after a delay of its
// own to the height of the state shown (or goes down for OFF), then breathes between random low
// heights until the state is shown again. Every check shows every symbol's state again, so a
// restart costs no new tween.
#pragma once

#include <vector>

#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/core/Enums.h"

namespace game {

class GlowPillarScript;

class GlowPillarsAnimator final : public engine::TweenDriver {
 public:
  explicit GlowPillarsAnimator(const std::vector<engine::Ref<GlowPillarScript>>& pillars);

  // Every pillar starts again towards the state's height; the delays are drawn now, in pillar
  // order.
  void Animate(EHighlightState stateIn);
  bool Advance(float dt) override;
  void Complete() override;

 private:
  enum class Leg : uint8_t { NONE, RISE, BREATHE };
  struct Pillar {
    engine::Ref<GlowPillarScript> script;
    // Its script's, kept here: a check shows every symbol's state again without visiting its
    // pillars.
    engine::Material* error = nullptr;
    engine::Material* good = nullptr;
    engine::TweenClock clock;
    float from = 0, to = 0;
    float alphaFrom = 0;
    Leg leg = Leg::NONE;
    bool fades = false;          // towards the good state's alpha, with the rise
    bool breathesAfter = false;  // a shown state breathes once risen
    bool gone = false;           // its pillar was destroyed
    engine::Material* shown = nullptr;
  };

  void Rise(Pillar& p, float height, bool fades, bool breathesAfter);
  void Show(Pillar& p, engine::Material* material);
  static void Breathe(Pillar& p);
  static void TakeStart(Pillar& p);
  static void Set(Pillar& p, float progress);

  std::vector<Pillar> pillars_;
};

}  // namespace game
