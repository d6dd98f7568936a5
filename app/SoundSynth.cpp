/*
 * Turns a cue name or a choice of music bed into 16-bit samples by arithmetic alone. Each sound
 * starts as a silent float Buffer whose length is given in seconds; the generators (Chime, Whoosh,
 * Click, Glide) add their layer onto what is already there, and Finish scales the sum and converts
 * it. Because layers are summed, they may overlap and go past 1.0 before Finish. Nothing
 * time-based enters, so the same name and rate give the same samples.
 */
#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/core/AudioConfig.h"

namespace app {

namespace {

constexpr double kTau = 6.283185307179586;

struct Buffer {
  std::vector<float> s;
  int rate;
  Buffer(double seconds, int r) : s(static_cast<size_t>(seconds * r)), rate(r) {}
  double t(size_t i) const { return static_cast<double>(i) / rate; }
  double length() const { return static_cast<double>(s.size()) / rate; }
};

// Deterministic noise, so every start sounds the same.
struct Noise {
  // Must not be zero: the shifts and XORs would then yield zero for ever.
  uint32_t state = 0x9e3779b9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Rises in a straight line to 1 over `attack` seconds, then decays exponentially: `decay` seconds
// later it is at 1/e, about 0.37.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like tone: fundamental with soft partials.
void Chime(Buffer& b, double start, double freq, double gain, double decay = 0.35) {
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.t(i) - start;
    // A chime has no length of its own: it rings until the buffer ends, so the buffer must be long
    // enough for the decay.
    if (t < 0) continue;
    double e = Envelope(t, 0.004, decay);
    // The partials sit slightly off whole multiples (2.01, 3.98) and die away sooner than the
    // fundamental, leaving a purer tone as it rings.
    double v = std::sin(kTau * freq * t) +
               0.35 * std::sin(kTau * freq * 2.01 * t) * std::exp(-t * 6) +
               0.15 * std::sin(kTau * freq * 3.98 * t) * std::exp(-t * 10);
    b.s[i] += static_cast<float>(gain * e * v);
  }
}

// Band-limited noise whose centre sweeps from f0 to f1: whooshes and slides.
void Whoosh(Buffer& b, double start, double length, double f0, double f1, double gain,
            uint32_t seed = 1) {
  Noise n;
  n.state += seed * 7919u;
  double low = 0, band = 0;
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.t(i) - start;
    if (t < 0 || t > length) continue;
    double x = t / length;
    double f = f0 + (f1 - f0) * x;
    // State-variable filter, band-pass output.
    double k = 2 * std::sin(3.14159265 * f / b.rate);
    double in = n.Next();
    // Order matters: `low` takes the previous `band`, `high` the new `low`, and `band` the new
    // `high`. The 0.6 is the damping; less of it would make the band narrower and ring more.
    low += k * band;
    double high = in - low - 0.6 * band;
    band += k * high;
    double env = std::sin(3.14159265 * x);
    b.s[i] += static_cast<float>(gain * env * env * band);
  }
}

void Click(Buffer& b, double start, double freq, double gain) {
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.t(i) - start;
    // By 0.05 s the decay has reached exp(-8), about 0.0003, so stopping there is not heard.
    if (t < 0 || t > 0.05) continue;
    b.s[i] += static_cast<float>(gain * std::exp(-t * 160) * std::sin(kTau * freq * t));
  }
}

// A tone gliding from f0 to f1 (blips, sweeps, buzzes).
void Glide(Buffer& b, double start, double length, double f0, double f1, double gain,
           bool square = false) {
  double phase = 0;
  for (size_t i = 0; i < b.s.size(); ++i) {
    double t = b.t(i) - start;
    if (t < 0 || t > length) continue;
    double x = t / length;
    // The phase is summed sample by sample because the frequency changes; sin(kTau * f * t) with a
    // moving f would sweep past the intended pitch.
    phase += kTau * (f0 + (f1 - f0) * x) / b.rate;
    double v = std::sin(phase);
    if (square) v = std::tanh(4 * v) * 0.6;
    // Rises over 10 ms and falls with the square of the time left, reaching 0 at `length`.
    double env = std::min(1.0, t / 0.01) * (1 - x) * (1 - x);
    b.s[i] += static_cast<float>(gain * env * v);
  }
}

std::vector<int16_t> Finish(Buffer& b) {
  float peak = 0;
  for (float v : b.s) peak = std::max(peak, std::fabs(v));
  // Only ever turns down: a peak of 1.8 is halved to 0.9, while a peak of 0.3 stays, so quiet cues
  // keep their level.
  float scale = peak > 0.9f ? 0.9f / peak : 1.0f;
  // Short fade at both ends: no pops.
  size_t fade = std::min<size_t>(b.s.size() / 2, static_cast<size_t>(b.rate / 500));
  // At 22050 Hz the fade is 44 samples, about 2 ms. A buffer under two samples gets a fade of 0,
  // and neither division below is then reached.
  std::vector<int16_t> out(b.s.size());
  for (size_t i = 0; i < b.s.size(); ++i) {
    float g = 1;
    if (i < fade) g = static_cast<float>(i) / fade;
    if (b.s.size() - i <= fade) g = std::min(g, static_cast<float>(b.s.size() - i) / fade);
    // Full scale maps to 32000, just inside the 16-bit limit of 32767, after a clamp that keeps
    // the cast in range.
    out[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i] * scale * g, -1.0f, 1.0f) * 32000));
  }
  return out;
}

// Equal temperament: 12 semitones double the frequency, so 3 gives 523.25 Hz (C5) and -12 gives
// 220 Hz.
double Note(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace

const std::vector<std::string>& CueNames() {
  using A = game::AudioConfig;
  static const std::vector<std::string> names{A::ON_TARGET_C,
                                              A::ON_TARGET_A,
                                              A::ON_TARGET_G,
                                              A::ON_TARGET_E,
                                              A::ON_TARGET_D,
                                              A::ON_TARGET_C2,
                                              A::ROTATE,
                                              A::ROTATE_1,
                                              A::ROTATE_3,
                                              A::ZUVEZ_1,
                                              A::ZUVEZ_2,
                                              A::ZUVEZ_3,
                                              A::MOVE_1_SIDE,
                                              A::ICE_MOVE,
                                              A::VIRRA_SYMBOLS_OK,
                                              A::VIRRA_LASERS_OK,
                                              A::VIRRA_ROTATE,
                                              A::VIRRA_PLANE_ROTATOR,
                                              A::VIRRA_MULTI_PLANE_ROTATOR,
                                              A::ZUREZU_APPEAR,
                                              A::ANIMATE_LEVEL_IN_LONG,
                                              A::ANIMATE_LEVEL_OUT_2,
                                              A::PAIR_CONNECTORS_SFX_1,
                                              A::PAIR_CONNECTORS_SFX_2,
                                              A::CLICK,
                                              A::LIFT_UP,
                                              A::LIFT_DOWN,
                                              A::KLOCEK_DENY_MOVE,
                                              A::BEAM_LIGHT_UP,
                                              A::BEAM_LIGHT_LOOP,
                                              A::PILLAR_SIGN_PAIR,
                                              A::VIRRA_ANIMATE_OUT,
                                              A::ANIMATE_LEVEL_IN_SHORT,
                                              A::ANIMATE_LEVEL_OUT,
                                              A::ANIMATE_LEVEL_VICTORY,
                                              A::VIRRA_LEVEL_FINISH_NEW};
  return names;
}

std::vector<int16_t> SynthesizeCue(const std::string& cue, int rate) {
  auto is = [&](const char* n) { return cue == n; };
  // Target chimes: C5 A5 G5 E5 D5 C6.
  const std::pair<const char*, int> targets[] = {{"ON_TARGET_C", 3},  {"ON_TARGET_A", 12},
                                                 {"ON_TARGET_G", 10}, {"ON_TARGET_E", 7},
                                                 {"ON_TARGET_D", 5},  {"ON_TARGET_C2", 15}};
  for (const auto& [name, semis] : targets)
    if (is(name)) {
      Buffer b(0.8, rate);
      Chime(b, 0, Note(semis), 0.6, 0.3);
      return Finish(b);
    }
  if (is("ROTATE") || is("ROTATE_1") || is("ROTATE_3")) {
    Buffer b(0.3, rate);
    // The seed is what sets ROTATE_1 apart from the other two; the sweep and the click are shared.
    Whoosh(b, 0, 0.28, 600, 1800, 1.2, is("ROTATE_1") ? 2 : 3);
    Click(b, 0.0, 900, 0.3);
    return Finish(b);
  }
  if (is("ZUVEZ_1") || is("ZUVEZ_2") || is("MOVE")) {
    Buffer b(0.22, rate);
    Whoosh(b, 0, 0.2, 900, 400, 1.0, is("ZUVEZ_2") ? 5 : 4);
    Glide(b, 0, 0.12, 180, 120, 0.3);
    return Finish(b);
  }
  if (is("MOVE_1_SIDE")) {
    Buffer b(0.16, rate);
    Whoosh(b, 0, 0.12, 1200, 500, 0.8, 6);
    Click(b, 0.1, 420, 0.5);
    return Finish(b);
  }
  if (is("ICE_MOVE")) {
    Buffer b(0.45, rate);
    Whoosh(b, 0, 0.42, 3000, 1800, 0.9, 7);
    Chime(b, 0.05, Note(19), 0.12, 0.2);
    return Finish(b);
  }
  if (is("VIRRA_SYMBOLS_OK") || is("PILLAR_SIGN_PAIR")) {
    Buffer b(0.7, rate);
    Chime(b, 0, Note(19), 0.4, 0.25);
    Chime(b, 0.07, Note(26), 0.3, 0.3);
    return Finish(b);
  }
  if (is("VIRRA_LASERS_OK")) {
    Buffer b(0.7, rate);
    // Slides up one octave to the pitch of the chime laid over it.
    Glide(b, 0, 0.25, Note(14), Note(26), 0.25);
    Chime(b, 0.05, Note(26), 0.35, 0.3);
    return Finish(b);
  }
  if (is("VIRRA_ROTATE")) {
    Buffer b(0.25, rate);
    Click(b, 0, 1400, 0.5);
    Whoosh(b, 0.02, 0.2, 800, 1600, 0.8, 8);
    return Finish(b);
  }
  if (is("VIRRA_PLANE_ROTATOR") || is("VIRRA_MULTI_PLANE_ROTATOR")) {
    double len = is("VIRRA_PLANE_ROTATOR") ? 0.45 : 0.7;
    Buffer b(len, rate);
    Whoosh(b, 0, len, 300, 900, 1.2, 9);
    Glide(b, 0, len, 90, 70, 0.25);
    return Finish(b);
  }
  if (is("ZUREZU_APPEAR") || is("BEAM_LIGHT_UP")) {
    Buffer b(0.6, rate);
    Glide(b, 0, 0.5, Note(3), Note(15), 0.35);
    Whoosh(b, 0, 0.5, 1500, 4000, 0.4, 10);
    return Finish(b);
  }
  if (is("ANIMATE_LEVEL_IN_LONG") || is("ANIMATE_LEVEL_IN_SHORT")) {
    double len = is("ANIMATE_LEVEL_IN_LONG") ? 1.3 : 0.7;
    Buffer b(len, rate);
    Whoosh(b, 0, len, 300, 2200, 1.4, 11);
    return Finish(b);
  }
  if (is("ANIMATE_LEVEL_OUT") || is("ANIMATE_LEVEL_OUT_2") || is("VIRRA_ANIMATE_OUT")) {
    Buffer b(0.9, rate);
    Whoosh(b, 0, 0.85, 2000, 300, 1.2, 12);
    return Finish(b);
  }
  if (is("PAIR_CONNECTORS_SFX_1") || is("PAIR_CONNECTORS_SFX_2")) {
    Buffer b(0.35, rate);
    // Both cues step up five semitones, 10 to 15 or 14 to 19; the second cue is the same figure
    // four semitones higher.
    Chime(b, 0, Note(is("PAIR_CONNECTORS_SFX_1") ? 10 : 14), 0.35, 0.12);
    Chime(b, 0.06, Note(is("PAIR_CONNECTORS_SFX_1") ? 15 : 19), 0.35, 0.15);
    return Finish(b);
  }
  if (is("CLICK")) {
    Buffer b(0.06, rate);
    Click(b, 0, 1800, 0.7);
    Click(b, 0.004, 900, 0.3);
    return Finish(b);
  }
  if (is("LIFT_UP") || is("LIFT_DOWN")) {
    Buffer b(0.18, rate);
    bool up = is("LIFT_UP");
    Glide(b, 0, 0.16, up ? 300 : 600, up ? 600 : 300, 0.5);
    return Finish(b);
  }
  if (is("KLOCEK_DENY_MOVE")) {
    Buffer b(0.18, rate);
    Glide(b, 0, 0.16, 140, 110, 0.5, true);
    return Finish(b);
  }
  if (is("BEAM_LIGHT_LOOP")) {
    // In exactly one second the 220 Hz tone and the 3 Hz tremolo both complete whole cycles, so
    // the end meets the start in phase.
    Buffer b(1.0, rate);
    for (size_t i = 0; i < b.s.size(); ++i) {
      double t = b.t(i);
      b.s[i] =
          static_cast<float>(0.2 * std::sin(kTau * 220 * t) * (0.7 + 0.3 * std::sin(kTau * 3 * t)));
    }
    return Finish(b);
  }
  if (is("ANIMATE_LEVEL_VICTORY") || is("VIRRA_LEVEL_FINISH_NEW")) {
    Buffer b(1.4, rate);
    // C5, E5, G5, C6 and E6, a C major chord struck 90 ms apart and left ringing together.
    const int arp[] = {3, 7, 10, 15, 19};
    for (int i = 0; i < 5; ++i) Chime(b, i * 0.09, Note(arp[i]), 0.3, 0.45);
    if (is("VIRRA_LEVEL_FINISH_NEW")) Whoosh(b, 0, 1.2, 3000, 6000, 0.3, 13);
    return Finish(b);
  }
  Buffer b(0.15, rate);
  Chime(b, 0, Note(12), 0.3, 0.08);
  return Finish(b);
}

std::vector<int16_t> SynthesizeMusic(bool light, int rate) {
  // Four chords of two seconds; pads for the dark bed, bell arpeggios for the light one.
  const double bar = 2.0;
  Buffer b(bar * 4, rate);
  // Semitones from A4: A minor, F, C and G for the dark bed, then C, G, A minor and F for the
  // light one.
  const int darkChords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
  const int lightChords[4][3] = {{3, 7, 10}, {10, 14, 17}, {0, 3, 7}, {8, 12, 15}};
  for (int c = 0; c < 4; ++c) {
    const int* chord = light ? lightChords[c] : darkChords[c];
    double start = c * bar;
    if (light) {
      // Eight notes a bar, 0.25 s apart, climbing an octave after every three: chord {3, 7, 10}
      // plays 3, 7, 10, 15, 19, 22, 27, 31.
      for (int k = 0; k < 8; ++k)
        Chime(b, start + k * bar / 8, Note(chord[k % 3] + (k / 3) * 12), 0.12, 0.5);
    } else {
      for (int n = 0; n < 3; ++n) {
        double f = Note(chord[n]);
        for (size_t i = 0; i < b.s.size(); ++i) {
          double t = b.t(i) - start;
          // Overlapping swells; the last one wraps to the loop's start.
          double tt = t < 0 ? t + b.length() : t;
          // Each swell lasts 2.6 s, 0.6 s into the next bar. The fourth starts at 6 s, so its tail
          // falls at 0 to 0.6 s, where t is -6 to -5.4 and tt becomes 2 to 2.6.
          if (tt > bar * 1.3) continue;
          double env = std::sin(3.14159265 * std::min(1.0, tt / (bar * 1.3)));
          // The second sine is 0.3 % sharp, so the two drift in and out of phase: at 220 Hz they
          // beat about every 1.5 s.
          double v = std::sin(kTau * f * tt) + 0.5 * std::sin(kTau * f * 1.003 * tt + 1.0);
          b.s[i] += static_cast<float>(0.09 * env * env * v);
        }
      }
    }
  }
  return Finish(b);
}

}  // namespace app
