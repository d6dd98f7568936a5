/*
 * Animates a tile's soft body by tweening one deformation value per effect: bend for turns,
 * stretch for moves, melt for the grip's swell and ripple for a satisfied symbol, with the error
 * shake on the transform's scale. Start has to run first, since it finds the modifiers and stores
 * the up direction that later turns of the body rely on. Modifier tweens belong to their modifier
 * and the shake to the transform, so each can be stopped apart. The engaged flag and the hand
 * reference outlive the call that sets them, which lets a squashed gripping body swell again after
 * a move.
 */
#include "game/tiles/TileTwistTest.h"

#include "engine/Resources.h"
#include "engine/Tween.h"
#include "game/core/MathHelper.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;

namespace {

constexpr const char* kRimEngaged = "Materials/ChwytakTop";
constexpr const char* kRimNormal = "Materials/DominoClickableBG";
constexpr const char* kRimProperty = "_MainColor";

// A group of several tiles ripples with a long wave, out of step with a single tile.
constexpr float kGroupWave = 5.83f;
constexpr float kGroupPhase = 0.39f;
constexpr float kGoodFlex = 0.3f;
constexpr float kRestingFlex = 0.7f;

constexpr float kBendAngle = 50;
constexpr float kBendOut = 0.1f, kBendBack = 0.15f;

constexpr float kStretchOut = 0.08f, kStretchUnder = -0.01f;
constexpr float kStretchOutSeconds = 0.25f, kStretchUnderSeconds = 0.2f,
                kStretchBackSeconds = 0.05f;
constexpr float kStretchAmplification = 0.2f;

constexpr float kMeltSeconds = 0.2f, kMovingMeltSeconds = 0.11f;

constexpr float kShakeSeconds = 0.2f, kShakeStrength = -0.03f, kShakeRandomness = 20;

engine::Color RimColor(const char* path) {
  engine::Material* m = engine::Resources::LoadMaterial(path);
  // A material that did not load gives white, so a missing rim material does not stop Start.
  return m ? m->GetColor(kRimProperty) : engine::Color::white();
}

// A float of a modifier through a tween that stops with the modifier.
template <class M>
engine::TweenHandle TweenOf(M& modifier, float M::*field, float to, float duration) {
  // The tween can be read or written after the modifier has gone, so the closures hold a Ref:
  // reading then gives 0 and writing does nothing.
  engine::Ref<M> ref(&modifier);
  return engine::tween::To([ref, field] { return ref ? (*ref).*field : 0.0f; },
                           [ref, field](float v) {
                             if (ref) (*ref).*field = v;
                           },
                           to, duration, &modifier);
}

}  // namespace

void TileTwistTest::Start() {
  chwytakRimEngagedColor = RimColor(kRimEngaged);
  chwytakRimNormalColor = RimColor(kRimNormal);
  bend = GetComponent<engine::BendModifier>();
  melt = GetComponent<engine::MeltModifier>();
  originalForward = -transform().up();
  // The TileScript is looked for two levels up; if either level is missing, tileParent stays null
  // and IsCharacter answers false.
  engine::Transform* holder = transform().parent();
  engine::Transform* tile = holder ? holder->parent() : nullptr;
  tileParent = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;
  stretch = GetComponent<engine::StretchModifier>();
  ripple = GetComponent<engine::RippleModifier>();
  const TileGroupScript* group = tileParent ? tileParent->TileGroupParent.get() : nullptr;
  if (ripple && group && group->IsMultiTile()) {
    ripple->wave = kGroupWave;
    ripple->phase = kGroupPhase;
  }
  // Read after the group override, so that a tile of a larger group goes back to 0.39 and not to
  // its single-tile phase.
  if (ripple) originalPhase = ripple->phase;
}

bool TileTwistTest::IsCharacter() const {
  return tileParent && tileParent->GetFeatureType() == EFeatureType::CHARACTER;
}

void TileTwistTest::FaceTowards(Vector3 forward) {
  // A zero vector names no direction to look in, so the body keeps its rotation.
  if (forward == Vector3::zero()) return;
  transform().SetRotation(engine::Quaternion::LookRotation(forward, -originalForward));
}

void TileTwistTest::AnimateConnectionState(EHighlightState stateIn) {
  // The shake completed here is not to start again.
  isShaking = false;
  engine::tween::Kill(&transform(), true);
  switch (stateIn) {
    case EHighlightState::GOOD:
      if (ripple) {
        ripple->flex = kGoodFlex;
        ripple->animate = true;
      }
      return;
    case EHighlightState::ERROR:
      // Set before the shake starts, because its completion tests this flag to decide whether to
      // go on. The fall through then also stills the ripple.
      isShaking = true;
      ShakeScale();
      [[fallthrough]];
    case EHighlightState::OFF:
    case EHighlightState::OFF_BUT_CONNECT:
      if (ripple) {
        ripple->phase = originalPhase;
        ripple->flex = kRestingFlex;
        ripple->animate = false;
      }
      return;
    default:
      return;
  }
}

void TileTwistTest::ShakeScale() {
  engine::Ref<TileTwistTest> self(this);
  // One shake lasts 0.2 s and its end starts the next, about five a second, until isShaking is
  // cleared.
  engine::tween::ShakeScale(transform(), kShakeSeconds,
                            Vector3(kShakeStrength, kShakeStrength, kShakeStrength), 0,
                            kShakeRandomness, false)
      .OnComplete([self] {
        if (self && self->isShaking) self->ShakeScale();
      });
}

void TileTwistTest::MakeSphere(bool state, HandScript* handReferenceIn, bool revertAnimation) {
  // Without a melt modifier nothing changes, not even the engaged flag or the rim colour.
  if (!melt) return;
  handReference = handReferenceIn;
  // The body's forward points away from the reach: a hand reaching along (1,0,0) gives a forward
  // of (-1,0,0).
  if (handReferenceIn) FaceTowards(-handReferenceIn->ReachDirection().normalized());
  isChwytakEngaged = state;
  if (TileOutlineScript* outline = GetComponent<TileOutlineScript>())
    outline->SetChwytakColorTo(state ? chwytakRimEngagedColor : chwytakRimNormalColor);
  isShaking = false;
  engine::tween::Kill(&transform(), false);
  if (!state) {
    TweenOf(*melt, &engine::MeltModifier::amount, 0, kMeltSeconds);
    return;
  }
  engine::TweenHandle swell =
      TweenOf(*melt, &engine::MeltModifier::amount, kSwollenMelt, kMeltSeconds);
  if (revertAnimation) {
    // The grip found nothing: the swell falls back.
    engine::Ref<TileTwistTest> self(this);
    engine::Ref<HandScript> hand(handReferenceIn);
    // The second call clears isChwytakEngaged and puts the normal rim colour back. If the hand has
    // gone by then, null is passed and the body keeps its facing.
    swell.OnComplete([self, hand] {
      if (self) self->MakeSphere(false, hand.get(), false);
    });
  }
}

void TileTwistTest::AnimateRotationInDirection(Vector3 directionIn) {
  if (!bend) return;
  const engine::Vector3Int f = MathHelper::ToGridPosition(transform().forward());
  const engine::Vector3Int g = MathHelper::ToGridPosition(-directionIn.normalized());
  // The sign depends on whether the front looks against the direction: with forward (0,0,1) and
  // direction (0,0,-1) both sides round to (0,0,1), so the bend goes to -50, otherwise to 50. It
  // returns to 0 after 0.25 s in total.
  const bool same = MathHelper::CompareVectorsRoundTo(f.ToVector3(), g.ToVector3(), 1);
  engine::Sequence wobble = engine::tween::CreateSequence(bend.get());
  wobble.Append(
      TweenOf(*bend, &engine::BendModifier::angle, same ? -kBendAngle : kBendAngle, kBendOut));
  wobble.Append(TweenOf(*bend, &engine::BendModifier::angle, 0, kBendBack));
}

void TileTwistTest::RefreshOriginalForward() {
  originalForward = -transform().up();
}

void TileTwistTest::AnimateMoveInDirection(Vector3 directionIn, bool isMultiTile) {
  engine::Ref<TileTwistTest> self(this);
  auto onEnd = [self] {
    if (self) self->OnMoveAnimationComplete();
  };
  // A gripping character does not hop: its melt drops from 30.1 to 20 in 0.11 s, and the end
  // callback swells it again.
  if (IsCharacter() && isChwytakEngaged) {
    if (!melt) return;
    engine::Sequence squash = engine::tween::CreateSequence(melt.get());
    squash.Append(TweenOf(*melt, &engine::MeltModifier::amount, kMovingMelt, kMovingMeltSeconds));
    squash.OnComplete(onEnd);
    return;
  }
  // The tile may have turned since Start, so its up is read again before FaceTowards uses it.
  originalForward = -transform().up();
  if (!isMultiTile) FaceTowards(-directionIn.normalized());
  if (!stretch) return;
  // Zero for the first 0.25 s only; ChangeAmplification raises it to 0.2 for the two legs that
  // follow, and the whole hop takes 0.5 s.
  stretch->amplification = 0;
  engine::Sequence hop = engine::tween::CreateSequence(stretch.get());
  hop.Append(TweenOf(*stretch, &engine::StretchModifier::amount, kStretchOut, kStretchOutSeconds)
                 .OnComplete([self] {
                   if (self) self->ChangeAmplification();
                 }));
  hop.Append(
      TweenOf(*stretch, &engine::StretchModifier::amount, kStretchUnder, kStretchUnderSeconds));
  hop.Append(TweenOf(*stretch, &engine::StretchModifier::amount, 0, kStretchBackSeconds));
  hop.OnComplete(onEnd);
}

void TileTwistTest::ChangeAmplification() {
  if (stretch) stretch->amplification = kStretchAmplification;
}

void TileTwistTest::OnMoveAnimationComplete() {
  // Tested again because the grip may have been let go during the move.
  if (IsCharacter() && isChwytakEngaged) MakeSphere(true, handReference.get(), false);
}

void TileTwistTest::ShowAtRest(bool engaged, HandScript* hand) {
  isShaking = false;
  engine::tween::Kill(&transform(), true);
  isChwytakEngaged = engaged;
  handReference = hand;
  if (bend) {
    // The modifiers' tweens are dropped without completing, since a completed move or swell would
    // call back and start a new animation over the values set here.
    engine::tween::Kill(bend.get(), false);
    bend->angle = 0;
  }
  if (stretch) {
    engine::tween::Kill(stretch.get(), false);
    stretch->amount = 0;
  }
  if (melt) {
    engine::tween::Kill(melt.get(), false);
    melt->amount = engaged ? kSwollenMelt : 0;
  }
  if (engaged && hand) FaceTowards(-hand->ReachDirection().normalized());
  if (!IsCharacter()) return;
  if (TileOutlineScript* outline = GetComponent<TileOutlineScript>())
    outline->SetChwytakColorTo(engaged ? chwytakRimEngagedColor : chwytakRimNormalColor, 0);
}

}  // namespace game
