/*
 * Moves pillars by their y scale, one leg at a time. Animate aims a rise at each pillar, and
 * Advance waits out its delay, takes the start height, moves it and picks the next leg. A rise to
 * GOOD or ERROR passes into breathing, which renews itself until Animate aims another rise or
 * Complete stops it; a fall to zero for OFF ends at rest. Advance returns true if some living
 * pillar had a leg to run in this step.
 */
#include "game/symbols/GlowPillarsAnimator.h"

#include "engine/Random.h"
#include "game/symbols/GlowPillarScript.h"

namespace game {

namespace {

constexpr float kRiseTime = 0.3f;
constexpr float kErrorHeight = 0.07f;
constexpr float kGoodHeight = 0.1f;
constexpr float kGoodAlpha = 0.5f;
constexpr engine::Ease kRiseEase = engine::Ease::OUT_BACK;
constexpr engine::Ease kFadeEase = engine::Ease::OUT_QUAD;

// Exact at the ends; the rise's ease overshoots in between.
float Mix(float from, float to, float e) {
  return e == 1 ? to : (e == 0 ? from : from + (to - from) * e);
}

}  // namespace

GlowPillarsAnimator::GlowPillarsAnimator(
    const std::vector<engine::Ref<GlowPillarScript>>& pillars) {
  pillars_.reserve(pillars.size());
  for (const auto& p : pillars) {
    Pillar pillar;
    pillar.script = p;
    if (p) {
      pillar.error = p->materialError.get();
      pillar.good = p->materialGood.get();
    }
    pillar.gone = !p;
    pillars_.push_back(pillar);
  }
}

void GlowPillarsAnimator::Animate(EHighlightState stateIn) {
  for (Pillar& p : pillars_) {
    if (p.gone) continue;
    const float delay = engine::Random::Range(0.2f, 0.4f);
    switch (stateIn) {
      case EHighlightState::OFF:
        // No Show here: a sinking pillar keeps the colour and alpha it last had.
        Rise(p, 0, false, false);
        break;
      case EHighlightState::ERROR:
        Rise(p, kErrorHeight, false, true);
        Show(p, p.error);
        break;
      case EHighlightState::GOOD:
        Rise(p, kGoodHeight, true, true);
        Show(p, p.good);
        break;
      default:
        // Other states skip the clock restart too, so the leg under way goes on undisturbed.
        continue;
    }
    p.clock.Restart(delay, kRiseTime);
  }
}

void GlowPillarsAnimator::Rise(Pillar& p, float height, bool fades, bool breathesAfter) {
  p.leg = Leg::RISE;
  p.to = height;
  p.fades = fades;
  p.breathesAfter = breathesAfter;
}

// The state's colour at the pillar's present alpha; the same material twice changes nothing.
void GlowPillarsAnimator::Show(Pillar& p, engine::Material* material) {
  if (!material || material == p.shown) return;
  GlowPillarScript* script = p.script.get();
  if (!script) return;
  script->SetMaterial(material);
  p.shown = material;
}

void GlowPillarsAnimator::Breathe(Pillar& p) {
  const int n = engine::Random::Range(20, 30);
  p.leg = Leg::BREATHE;
  // Thousandths as a height: 25 gives 0.025, lower than either rise height.
  p.to = static_cast<float>(n) / 1000.0f;
  p.fades = false;
  p.clock.Restart(0, engine::Random::Range(1.0f, 3.0f));
}

// Like a tween's, a leg starts from where the pillar stands once its delay is over.
void GlowPillarsAnimator::TakeStart(Pillar& p) {
  p.from = p.script->transform().localScale().y;
  if (p.fades && p.script->spriteRenderer) p.alphaFrom = p.script->spriteRenderer->color.a;
}

void GlowPillarsAnimator::Set(Pillar& p, float progress) {
  engine::Transform& t = p.script->transform();
  engine::Vector3 s = t.localScale();
  s.y = Mix(p.from, p.to,
            engine::EvaluateEase(p.leg == Leg::RISE ? kRiseEase : engine::Ease::LINEAR, progress));
  t.SetLocalScale(s);
  if (p.fades && p.script->spriteRenderer)
    p.script->spriteRenderer->color.a =
        Mix(p.alphaFrom, kGoodAlpha, engine::EvaluateEase(kFadeEase, progress));
}

bool GlowPillarsAnimator::Advance(float dt) {
  bool moving = false;
  for (Pillar& p : pillars_) {
    if (p.leg == Leg::NONE) continue;
    // A pillar destroyed in mid-leg is retired for good: nothing clears gone, and Animate passes
    // it by.
    if (!p.script) {
      p.leg = Leg::NONE;
      p.gone = true;
      continue;
    }
    moving = true;
    float step = dt;
    // Read before Wait, so TakeStart runs only on the step that ends the delay; taking it again
    // later would move the start of the curve.
    const bool waiting = !p.clock.started;
    if (!p.clock.Wait(step)) continue;
    if (waiting) TakeStart(p);
    bool finished = false;
    Set(p, p.clock.Run(step, finished));
    if (!finished) continue;
    if (p.leg == Leg::BREATHE || p.breathesAfter)
      Breathe(p);
    else
      p.leg = Leg::NONE;
  }
  return moving;
}

// Jumps to the end of the current leg without breathing afterwards. A GOOD rise still in its delay
// lands at height 0.1 and alpha 0.5, and the pillar stays there until the next Animate.
void GlowPillarsAnimator::Complete() {
  for (Pillar& p : pillars_) {
    if (p.leg == Leg::NONE || !p.script) continue;
    if (!p.clock.started) TakeStart(p);
    Set(p, 1);
    p.leg = Leg::NONE;
  }
}

}  // namespace game
