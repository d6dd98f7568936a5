// Tweens: every animation of the game.
//
//   engine::tween::Scale(transform(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::InElastic)
//       .OnComplete([this] { ... });
//
// Start values are taken when a tween starts (after its delay). Tweens advance with scaled
// time (time scale 0 pauses them) unless SetUpdate(true) asks for unscaled time. A tween whose
// target is destroyed stops silently, without its completion callback. Settings must be made
// in the frame the tween was created.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace engine {

class Camera;
class Material;
class SpriteRenderer;
class Image;
class Text;
class UIGroup;

enum class Ease {
  LINEAR,
  IN_SINE,
  OUT_SINE,
  IN_OUT_SINE,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  IN_QUART,
  OUT_QUART,
  IN_OUT_QUART,
  IN_QUINT,
  OUT_QUINT,
  IN_OUT_QUINT,
  IN_EXPO,
  OUT_EXPO,
  IN_OUT_EXPO,
  IN_CIRC,
  OUT_CIRC,
  IN_OUT_CIRC,
  IN_ELASTIC,
  OUT_ELASTIC,
  IN_OUT_ELASTIC,
  IN_BACK,
  OUT_BACK,
  IN_OUT_BACK,
  IN_BOUNCE,
  OUT_BOUNCE,
  IN_OUT_BOUNCE,
};
float EvaluateEase(Ease ease, float t);  // t in 0..1; 0 gives 0 and 1 gives 1

enum class LoopType { RESTART, YOYO };

namespace detail {
struct TweenState;
}

// Weak handle to a running tween or sequence; operations on a finished tween do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> s) : state_(std::move(s)) {}

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  // loops: total number of plays; -1 is endless.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::RESTART);
  TweenHandle& SetUpdate(bool ignoreTimeScale);
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnKill(std::function<void()> callback);  // after completion or a kill
  // The end value becomes start + end instead of end.
  TweenHandle& SetRelative(bool relative = true);

  bool IsActive() const;   // created and neither completed nor killed
  bool IsPlaying() const;  // active and past its delay
  float Duration() const;  // one loop, without delay
  float Elapsed() const;
  void Kill(bool complete = false);
  void Complete();  // jumps to the end value and fires the completion callback
  void Pause();
  void Play();
  explicit operator bool() const { return IsActive(); }

 protected:
  std::weak_ptr<detail::TweenState> state_;
  friend class Sequence;
};

// The clock of one animated value as tweens keep it: a delay, then `duration` seconds. For
// drivers that animate many values from one record (tween::Drive).
struct TweenClock {
  float delay = 0;
  float duration = 0;
  float delayElapsed = 0;
  float elapsed = 0;
  bool started = false;
  uint64_t firstUpdate = 0;  // a clock restarted during an update waits for the next, as tweens do

  // Starts the clock again (nothing waited or run yet).
  void Restart(float delaySeconds, float durationSeconds);
  // False while the delay lasts; on the step that ends it, `dt` becomes what is left of the
  // step: the caller takes its start value then.
  bool Wait(float& dt);
  // Runs a started clock by `dt`: the progress 0..1 to ease, exactly 1 once `finished`.
  float Run(float dt, bool& finished);
};

// Code of its own that animates with the tweens (the same time, pauses, kills and lifetime of
// its target): one record that moves many values where a tween each would cost too much.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Advances by `dt` seconds; false once there is nothing left to animate (the record completes).
  virtual bool Advance(float dt) = 0;
  // A completing kill: everything goes to its end.
  virtual void Complete() {}
};

// Sequences own the tweens added to them: those tweens no longer run on their own.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<detail::TweenState> s) : TweenHandle(std::move(s)) {}
  Sequence& Append(TweenHandle t);
  Sequence& Join(TweenHandle t);  // starts with the tween appended last
  Sequence& Insert(float atSeconds, TweenHandle t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

namespace tween {

TweenHandle Move(Transform& t, Vector3 to, float duration);
TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
TweenHandle MoveAxis(Transform& t, int axis, float to, float duration);  // axis 0, 1, 2
TweenHandle LocalMoveAxis(Transform& t, int axis, float to, float duration);
// Shortest-path slerp from the start rotation.
TweenHandle Rotate(Transform& t, Quaternion to, float duration);
TweenHandle LocalRotate(Transform& t, Quaternion to, float duration);
// Turns by `degrees` about a local axis, any amount (full turns included).
TweenHandle LocalRotateBy(Transform& t, Vector3 localAxis, float degrees, float duration);
TweenHandle Scale(Transform& t, Vector3 to, float duration);
TweenHandle Scale(Transform& t, float uniform, float duration);
TweenHandle ScaleAxis(Transform& t, int axis, float to, float duration);

TweenHandle Color(SpriteRenderer& r, engine::Color to, float duration);
TweenHandle Fade(SpriteRenderer& r, float alpha, float duration);
TweenHandle Color(Image& i, engine::Color to, float duration);
TweenHandle Fade(Image& i, float alpha, float duration);
TweenHandle Color(Text& t, engine::Color to, float duration);
TweenHandle Fade(Text& t, float alpha, float duration);
TweenHandle Fade(UIGroup& g, float alpha, float duration);
TweenHandle MaterialColor(Material& m, const std::string& property, engine::Color to,
                          float duration);
TweenHandle MaterialFade(Material& m, const std::string& property, float alpha, float duration);
TweenHandle MaterialFloat(Material& m, const std::string& property, float to, float duration);
TweenHandle OrthoSize(Camera& c, float to, float duration);

// Any value; `target` (optional) lets Kill(target) find the tween and stops it when the
// target is destroyed.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
               const Object* target = nullptr);
TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
               float duration, const Object* target = nullptr);
TweenHandle To(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
               engine::Color to, float duration, const Object* target = nullptr);

// Punch: oscillates around the start value and returns to it. vibrato: oscillations per
// second; elasticity 0..1: how far it swings back past the start.
TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1);
TweenHandle PunchRotation(Transform& t, Vector3 punchDeg, float duration, int vibrato = 10,
                          float elasticity = 1);
// Shake: random offsets (from the engine's random source) that fade out unless told not to;
// ends at the start.
TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, Vector3 strengthDeg, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

Sequence CreateSequence(const Object* target = nullptr);

// Runs `driver` until it reports nothing left, it is killed or `target` goes (silently). It
// cannot join a sequence.
TweenHandle Drive(const Object* target, std::unique_ptr<TweenDriver> driver);

// Tweens whose target is `target` (a transform, renderer, material, camera, or the target given
// to To/CreateSequence). Returns how many were affected.
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target);
bool IsTweening(const Object* target);
void KillAll(bool complete = false);
int ActiveCount();

// Driven by the main loop.
void Update(float scaledDt, float unscaledDt);

}  // namespace tween
}  // namespace engine
