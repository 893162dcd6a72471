#pragma once
// Procedural sounds the game plays until recorded ones exist. Pure functions: the same sample
// rate gives the same samples on every run. Every clip peaks below -1 dBFS so nothing clips
// before the mixer; one-shots start and end at silence so they never click.
#include <cstddef>
#include <span>

#include "platform/audio/AudioDevice.h"

namespace cr {

inline constexpr int kSynthSampleRate = 44100;

// Fundamental of the engine loop at pitch 1. Pitch 1..3 runs 105..315 Hz: a low toy-motor buzz
// at idle up to a high whine at full speed. Its harmonics stay below 7 kHz, so even at pitch 3
// nothing folds over the Nyquist frequency of a 44.1 kHz output.
inline constexpr float kEngineLoopBaseHz = 105.f;
inline constexpr double kEngineLoopSeconds = 1.0;

// Seamless loop of a buzzy electric toy-car motor: every partial and the commutator ripple
// complete whole cycles in the loop, and the brush noise is filtered around the loop, so the last
// sample runs straight into the first. Meant to be played looped with the pitch following speed.
AudioClipData synthEngineLoop(int sampleRate = kSynthSampleRate);
// Bright two-note chime for picking up a coin (about 0.6 s).
AudioClipData synthCoinChime(int sampleRate = kSynthSampleRate);
// Short tick for buttons and toggles (about 30 ms).
AudioClipData synthUiClick(int sampleRate = kSynthSampleRate);
// Low, dull knock of the car hitting something (about 0.35 s).
AudioClipData synthImpactThud(int sampleRate = kSynthSampleRate);
// Rising fanfare with confetti sparkle for finishing a level (about 1.5 s).
AudioClipData synthFanfare(int sampleRate = kSynthSampleRate);

// Samples of `seconds` at `sampleRate`, rounded: every synthesised clip holds exactly this many.
std::size_t synthSampleCount(int sampleRate, double seconds);

// A sound the game synthesises, by the name scenes give it, with its length in seconds.
struct SynthesisedSound {
  const char* name;
  double seconds;
  AudioClipData (*make)(int sampleRate);
};
std::span<const SynthesisedSound> synthesisedSounds();

}  // namespace cr
