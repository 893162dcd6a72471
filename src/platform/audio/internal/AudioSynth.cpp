#include "platform/audio/internal/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cr {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;

// Own generator, not <random>: its distributions differ between standard libraries and the
// clips must come out the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
  // Uniform in [-1, 1).
  double next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return double(_state) / 2147483648.0 - 1.0;
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

 private:
  std::uint32_t _state;
};

std::size_t sampleCount(int sampleRate, double seconds) { return synthSampleCount(sampleRate, seconds); }

constexpr double kCoinChimeSeconds = 0.6;
constexpr double kUiClickSeconds = 0.03;
constexpr double kImpactThudSeconds = 0.35;
constexpr double kFanfareSeconds = 1.5;

// Coefficient of a one-pole low-pass with the given corner frequency.
double onePole(double cornerHz, int sampleRate) { return 1.0 - std::exp(-kTwoPi * cornerHz / double(sampleRate)); }

// Linear ramps in at the start and out at the end, so a one-shot starts and ends at exactly 0.
void fadeEdges(std::vector<double>& s, int sampleRate, double inSeconds, double outSeconds) {
  const std::size_t n = s.size();
  const std::size_t in = std::min(n, std::max<std::size_t>(1, sampleCount(sampleRate, inSeconds)));
  const std::size_t out = std::min(n, std::max<std::size_t>(1, sampleCount(sampleRate, outSeconds)));
  for (std::size_t i = 0; i < in; ++i) s[i] *= double(i) / double(in);
  for (std::size_t i = 0; i < out; ++i) s[n - 1 - i] *= double(i) / double(out);
}

// Scales to the given peak (fraction of full scale) and rounds to 16 bits.
AudioClipData finish(const char* name, int sampleRate, const std::vector<double>& s, double peak) {
  double maxAbs = 0;
  for (double v : s) maxAbs = std::max(maxAbs, std::fabs(v));
  const double scale = maxAbs > 0 ? peak * 32767.0 / maxAbs : 0.0;
  AudioClipData clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  clip.samples.reserve(s.size());
  for (double v : s) clip.samples.push_back(std::int16_t(std::clamp(std::lround(v * scale), -32767L, 32767L)));
  return clip;
}

// A struck tone: partials (frequency ratio, amplitude) under a short attack and an exponential
// decay, added into s from `start` seconds on.
struct Partial {
  double ratio;
  double amplitude;
};
void addStruck(std::vector<double>& s, int sampleRate, double start, double hz, double decaySeconds,
               std::initializer_list<Partial> partials, double gain) {
  const std::size_t first = sampleCount(sampleRate, start);
  const double attack = 0.002;
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = double(i - first) / double(sampleRate);
    const double env = std::min(1.0, t / attack) * std::exp(-t / decaySeconds);
    if (env < 1e-5 && t > attack) break;
    double v = 0;
    for (const Partial& p : partials) v += p.amplitude * std::sin(kTwoPi * hz * p.ratio * t);
    s[i] += gain * env * v;
  }
}

}  // namespace

std::size_t synthSampleCount(int sampleRate, double seconds) {
  return std::size_t(std::lround(double(sampleRate) * seconds));
}

std::span<const SynthesisedSound> synthesisedSounds() {
  static constexpr SynthesisedSound kSounds[] = {
      {"EngineLoop", kEngineLoopSeconds, synthEngineLoop},
      {"CoinChime", kCoinChimeSeconds, synthCoinChime},
      {"Click", kUiClickSeconds, synthUiClick},
      {"Thud", kImpactThudSeconds, synthImpactThud},
      {"Fanfare", kFanfareSeconds, synthFanfare},
  };
  return kSounds;
}

AudioClipData synthEngineLoop(int sampleRate) {
  const std::size_t n = sampleCount(sampleRate, kEngineLoopSeconds);
  const double f0 = kEngineLoopBaseHz;
  std::vector<double> s(n, 0.0);

  // Harmonic amplitudes: between a sawtooth and a square (odd partials stronger) for the buzz,
  // a bump around 1.4 kHz for the gear whine, rolled off above 3 kHz so it does not hiss.
  std::vector<double> amp;
  for (int k = 1; double(k) * f0 < 6900.0; ++k) {
    const double hz = double(k) * f0;
    double a = (k % 2 ? 1.0 : 0.6) / double(k);
    a *= 1.0 + 1.5 * std::exp(-std::pow((hz - 1400.0) / 300.0, 2.0));
    a /= 1.0 + (hz / 3000.0) * (hz / 3000.0);
    amp.push_back(a);
  }
  // Brush noise, low-passed around the loop twice so the filter state at the end of the loop is
  // the state it started the loop with (the seam carries no filter transient).
  Noise noise(0x5EEDu);
  std::vector<double> white(n);
  for (double& w : white) w = noise.next();
  std::vector<double> brush(n);
  const double a = onePole(4000.0, sampleRate);
  double y = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) brush[i] = y += a * (white[i] - y);

  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / double(sampleRate);
    double buzz = 0;
    for (std::size_t k = 0; k < amp.size(); ++k) buzz += amp[k] * std::sin(kTwoPi * f0 * double(k + 1) * t);
    // Commutator ripple at f0 / 5 and a slow 3 Hz wobble: whole cycles per second, so periodic.
    const double ripple = 1.0 + 0.18 * std::sin(kTwoPi * (f0 / 5.0) * t) + 0.05 * std::sin(kTwoPi * 3.0 * t);
    s[i] = ripple * (buzz + 0.15 * brush[i]);
  }
  return finish("EngineLoop", sampleRate, s, 0.6);
}

AudioClipData synthCoinChime(int sampleRate) {
  std::vector<double> s(sampleCount(sampleRate, kCoinChimeSeconds), 0.0);
  // G6 then C7: a rising fourth. The 2.76 partial gives the metallic shimmer of a small bell.
  const std::initializer_list<Partial> bell{{1.0, 1.0}, {2.0, 0.35}, {2.76, 0.15}, {3.0, 0.12}};
  addStruck(s, sampleRate, 0.0, 1567.98, 0.05, bell, 0.8);
  addStruck(s, sampleRate, 0.075, 2093.00, 0.16, bell, 1.0);
  fadeEdges(s, sampleRate, 0.0005, 0.02);
  return finish("CoinChime", sampleRate, s, 0.7);
}

AudioClipData synthUiClick(int sampleRate) {
  std::vector<double> s(sampleCount(sampleRate, kUiClickSeconds), 0.0);
  Noise noise(0xC11Cu);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / double(sampleRate);
    s[i] = std::sin(kTwoPi * 2000.0 * t) * std::exp(-t / 0.004) + 0.5 * noise.next() * std::exp(-t / 0.0015);
  }
  fadeEdges(s, sampleRate, 0.0003, 0.005);
  return finish("UiClick", sampleRate, s, 0.5);
}

AudioClipData synthImpactThud(int sampleRate) {
  std::vector<double> s(sampleCount(sampleRate, kImpactThudSeconds), 0.0);
  Noise noise(0x7D0Du);
  const double lp = onePole(600.0, sampleRate);
  double phase = 0, thump1 = 0, thump = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / double(sampleRate);
    // The knock's pitch drops from 160 Hz to 60 Hz as the body stops ringing (kept above what
    // phone speakers can no longer play). The noise is low-passed twice: dull, no hiss.
    const double hz = 60.0 + 100.0 * std::exp(-t / 0.05);
    phase += kTwoPi * hz / double(sampleRate);
    thump1 += lp * (noise.next() - thump1);
    thump += lp * (thump1 - thump);
    s[i] = std::sin(phase) * std::exp(-t / 0.09) + 4.0 * thump * std::exp(-t / 0.025);
  }
  fadeEdges(s, sampleRate, 0.0015, 0.03);
  return finish("ImpactThud", sampleRate, s, 0.8);
}

AudioClipData synthFanfare(int sampleRate) {
  const double length = kFanfareSeconds;
  std::vector<double> s(sampleCount(sampleRate, length), 0.0);
  struct Note {
    double hz, start, end, gain;
  };
  // C5 E5 G5 arpeggio into a held C major chord on C6.
  const Note notes[] = {{523.25, 0.00, 0.17, 0.8}, {659.26, 0.11, 0.28, 0.8}, {783.99, 0.22, 0.39, 0.8},
                        {1046.50, 0.33, 1.1, 1.0}, {783.99, 0.33, 1.1, 0.45}, {659.26, 0.33, 1.1, 0.4}};
  for (const Note& note : notes) {
    const std::size_t first = sampleCount(sampleRate, note.start);
    double phase = 0;
    for (std::size_t i = first; i < s.size(); ++i) {
      const double t = double(i - first) / double(sampleRate);
      const double held = note.end - note.start;
      // Brass-like swell in, a slight sag while held, quick release after the note's end.
      double env = std::min(1.0, t / 0.012) * (1.0 - 0.25 * std::min(1.0, t / 1.0));
      if (t > held) env *= std::exp(-(t - held) / (note.end > 1.0 ? 0.1 : 0.04));
      if (t > held && env < 1e-5) break;
      // Vibrato (5.5 Hz, +-0.4 %) on the held chord only.
      const double vibrato = held > 0.5 && t > 0.2 ? 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * (t - 0.2)) : 1.0;
      phase += kTwoPi * note.hz * vibrato / double(sampleRate);
      double v = 0;
      for (int k = 1; k <= 8; ++k) v += std::sin(phase * k) / std::pow(double(k), 0.9);
      s[i] += note.gain * env * v;
    }
  }
  // Confetti: short high pings scattered over the held chord.
  Noise rng(0xF4F4u);
  for (int p = 0; p < 28; ++p) {
    const double start = rng.uniform(0.33, 1.3);
    const double hz = rng.uniform(3000.0, 6000.0);
    addStruck(s, sampleRate, start, hz, 0.012, {{1.0, 1.0}}, rng.uniform(0.6, 1.2));
  }
  fadeEdges(s, sampleRate, 0.001, 0.04);
  return finish("Fanfare", sampleRate, s, 0.7);
}

}  // namespace cr
