#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/internal/AudioSynth.h"
#include "platform/core/Log.h"
#include "platform/headless/SilentAudioDevice.h"
#include "platform/openal/OpenAlAudioDevice.h"

namespace cr {
namespace {

// ---- Synthesized clips -------------------------------------------------------------------------

struct SynthCase {
  const char* name;
  std::function<AudioClipData()> make;
  double minSeconds, maxSeconds;
  bool oneShot;
};

const std::vector<SynthCase>& synthCases() {
  static const std::vector<SynthCase> cases = {
      {"EngineLoop", [] { return synthEngineLoop(); }, 1.0, 1.0, false},
      {"CoinChime", [] { return synthCoinChime(); }, 0.3, 1.0, true},
      {"UiClick", [] { return synthUiClick(); }, 0.01, 0.08, true},
      {"ImpactThud", [] { return synthImpactThud(); }, 0.15, 0.6, true},
      {"Fanfare", [] { return synthFanfare(); }, 0.8, 2.5, true},
  };
  return cases;
}

int peakOf(const AudioClipData& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(AudioSynth, ClipsAreUsableLoudEnoughAndNeverClip) {
  for (const SynthCase& c : synthCases()) {
    SCOPED_TRACE(c.name);
    const AudioClipData clip = c.make();
    EXPECT_EQ(validateClip(clip), "");
    EXPECT_EQ(clip.name, c.name);
    EXPECT_EQ(clip.sampleRate, kSynthSampleRate);
    EXPECT_GE(clip.durationSeconds(), c.minSeconds);
    EXPECT_LE(clip.durationSeconds(), c.maxSeconds);
    // Below -1 dBFS (headroom for the mixer), and clearly audible.
    EXPECT_LE(peakOf(clip), int(32767 * 0.891));
    EXPECT_GE(peakOf(clip), int(32767 * 0.25));
    if (c.oneShot) {
      // Starting and ending at silence: no click when a one-shot starts or is done.
      EXPECT_LE(std::abs(int(clip.samples.front())), 33);
      EXPECT_LE(std::abs(int(clip.samples.back())), 33);
    }
  }
}

TEST(AudioSynth, ClipsAreDeterministic) {
  for (const SynthCase& c : synthCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make().samples, c.make().samples);
  }
}

// How badly the loop, played around, fails to repeat itself one base period later across the
// seam, relative to the worst place inside the loop: e[i] = s[i] - s[i - period], summed over one
// period that starts at `at` (indices wrap). A seamless loop carries its wave on in phase through
// the seam, so the seam window looks like any other; a jump or phase slip makes it stand out.
double seamMismatch(const std::vector<std::int16_t>& s, std::size_t period) {
  const std::size_t n = s.size();
  auto mismatch = [&](std::size_t at) {
    double e = 0;
    for (std::size_t k = 0; k < period; ++k) {
      const std::size_t i = (at + k) % n;
      const double d = double(s[i]) - double(s[(i + n - period) % n]);
      e += d * d;
    }
    return e;
  };
  double worstInside = 0;
  for (std::size_t at = period; at + period <= n; at += period / 4) worstInside = std::max(worstInside, mismatch(at));
  return mismatch(0) / worstInside;
}

TEST(AudioSynth, EngineLoopSeamIsAsSmoothAsTheRestOfTheLoop) {
  const AudioClipData clip = synthEngineLoop();
  const auto period = std::size_t(std::lround(double(clip.sampleRate) / double(kEngineLoopBaseHz)));
  EXPECT_LE(seamMismatch(clip.samples, period), 1.0);

  // The measure does catch a bad seam: the same clip cut short by a third of a period.
  std::vector<std::int16_t> cut(clip.samples.begin(), clip.samples.end() - std::ptrdiff_t(period / 3));
  EXPECT_GT(seamMismatch(cut, period), 2.0);
}

TEST(AudioSynth, EngineLoopRepeatsAtItsBasePitch) {
  const AudioClipData clip = synthEngineLoop();
  const auto& s = clip.samples;
  auto correlation = [&](std::size_t lag) {
    double xy = 0, xx = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double x = s[i], y = s[(i + lag) % s.size()];
      xy += x * y;
      xx += x * x;
    }
    return xy / xx;
  };
  const double period = double(clip.sampleRate) / double(kEngineLoopBaseHz);
  EXPECT_GT(correlation(std::size_t(std::lround(period))), 0.85);
  EXPECT_LT(correlation(std::size_t(std::lround(period / 2))), 0.5);
}

// ---- Master level in decibels ------------------------------------------------------------------

TEST(AudioDecibels, MapToGainWithClampAndSilentFloor) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float dB, clamped, gain;
  } cases[] = {
      {0.f, 0.f, 1.f},     {-6.f, -6.f, 0.501f},        {-20.f, -20.f, 0.1f}, {-79.f, -79.f, 1.12e-4f},
      {-80.f, -80.f, 0.f}, {-200.f, -80.f, 0.f},        {-inf, -80.f, 0.f},   {20.f, 20.f, 10.f},
      {45.f, 20.f, 10.f},  {std::nanf(""), -80.f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dB);
    EXPECT_EQ(clampMasterVolumeDb(c.dB), c.clamped);
    EXPECT_NEAR(decibelsToGain(c.dB), c.gain, c.gain * 0.002f);
    SilentAudioDevice device;
    device.setMasterVolumeDb(c.dB);
    EXPECT_EQ(device.masterVolumeDb(), c.clamped);
    EXPECT_NEAR(device.masterGain(), c.gain, c.gain * 0.002f);
  }
}

TEST(AudioDecibels, VolumeSliderZeroIsSilence) {
  // The settings slider sends log10(value) * 30 dB: 0 gives minus infinity.
  SilentAudioDevice device;
  device.setMasterVolumeDb(std::log10(0.f) * 30.f);
  EXPECT_EQ(device.masterVolumeDb(), kMasterVolumeMinDb);
  EXPECT_EQ(device.masterGain(), 0.f);
  device.setMasterVolumeDb(std::log10(1.f) * 30.f);
  EXPECT_EQ(device.masterGain(), 1.f);
}

// ---- Playback state (the same for every device) ------------------------------------------------

AudioClipData testClip(const char* name, double seconds) {
  AudioClipData clip{name, 1000, {}};
  clip.samples.assign(std::size_t(seconds * 1000), 100);
  return clip;
}

TEST(AudioDevice, NewVoiceDefaultsAndSettersTrackState) {
  SilentAudioDevice device;
  const ClipId clip = device.createClip(testClip("Beep", 0.5));
  ASSERT_TRUE(clip.valid());
  EXPECT_EQ(device.clipName(clip), "Beep");
  EXPECT_DOUBLE_EQ(device.clipDurationSeconds(clip), 0.5);

  const VoiceId voice = device.createVoice();
  VoiceState s = *device.voiceState(voice);
  EXPECT_FALSE(s.clip.valid());
  EXPECT_FALSE(s.loop);
  EXPECT_EQ(s.pitch, 1.f);
  EXPECT_EQ(s.volume, 1.f);
  EXPECT_FALSE(s.muted);
  EXPECT_FALSE(s.playing);

  device.setClip(voice, clip);
  device.setLoop(voice, true);
  device.setPitch(voice, 2.5f);
  device.setVolume(voice, 0.25f);
  device.setMuted(voice, true);
  s = *device.voiceState(voice);
  EXPECT_EQ(s.clip, clip);
  EXPECT_TRUE(s.loop);
  EXPECT_EQ(s.pitch, 2.5f);
  EXPECT_EQ(s.volume, 0.25f);
  EXPECT_TRUE(s.muted);

  // Out-of-range and non-finite values.
  device.setVolume(voice, 1.5f);
  EXPECT_EQ(device.voiceState(voice)->volume, 1.f);
  device.setVolume(voice, -0.2f);
  EXPECT_EQ(device.voiceState(voice)->volume, 0.f);
  device.setVolume(voice, std::nanf(""));
  EXPECT_EQ(device.voiceState(voice)->volume, 0.f);
  device.setPitch(voice, std::numeric_limits<float>::infinity());
  EXPECT_EQ(device.voiceState(voice)->pitch, 2.5f);
  device.setPitch(voice, -1.5f);  // kept as set; heard at rate 1.5
  EXPECT_EQ(device.voiceState(voice)->pitch, -1.5f);
}

TEST(AudioDevice, PlayStopAndClipChanges) {
  SilentAudioDevice device;
  const ClipId a = device.createClip(testClip("A", 0.5));
  const ClipId b = device.createClip(testClip("B", 0.5));
  const VoiceId voice = device.createVoice();

  device.play(voice);  // no clip yet: nothing to play
  EXPECT_FALSE(device.isPlaying(voice));

  device.setClip(voice, a);
  device.play(voice);
  device.update(0.25f);
  EXPECT_TRUE(device.isPlaying(voice));
  EXPECT_DOUBLE_EQ(device.voiceState(voice)->time, 0.25);
  device.play(voice);  // restarts from the beginning
  EXPECT_EQ(device.voiceState(voice)->time, 0.0);
  EXPECT_EQ(device.voiceState(voice)->plays, 2);

  device.setClip(voice, a);  // the clip it has: keeps playing
  EXPECT_TRUE(device.isPlaying(voice));
  device.setClip(voice, b);  // another clip stops it
  EXPECT_FALSE(device.isPlaying(voice));
  device.play(voice);
  device.stop(voice);
  EXPECT_FALSE(device.isPlaying(voice));
  EXPECT_EQ(device.voiceState(voice)->time, 0.0);

  device.setClip(voice, ClipId{999});  // unknown: no clip
  EXPECT_FALSE(device.voiceState(voice)->clip.valid());

  EXPECT_EQ(device.playedClips(), (std::vector<std::string>{"A", "A", "B"}));
}

TEST(AudioDevice, OneShotEndsAfterItsLengthAtThePlaybackRate) {
  // 0.5 s clip, frames of 0.125 s.
  const struct {
    float pitch;
    int framesToEnd;  // -1: never ends
  } cases[] = {{1.f, 4}, {2.f, 2}, {0.5f, 8}, {-2.f, 2}, {0.f, -1}, {100.f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    SilentAudioDevice device;
    const VoiceId voice = device.createVoice();
    device.setClip(voice, device.createClip(testClip("A", 0.5)));
    device.setPitch(voice, c.pitch);
    device.setMuted(voice, true);  // muted voices still run their course
    device.play(voice);
    int frames = 0;
    while (device.isPlaying(voice) && frames < 100) {
      device.update(0.125f);
      ++frames;
    }
    EXPECT_EQ(device.isPlaying(voice) ? -1 : frames, c.framesToEnd);
  }
}

TEST(AudioDevice, LoopKeepsPlayingAndWraps) {
  SilentAudioDevice device;
  const VoiceId voice = device.createVoice();
  device.setClip(voice, device.createClip(testClip("Loop", 0.5)));
  device.setLoop(voice, true);
  device.play(voice);
  for (int i = 0; i < 5; ++i) device.update(0.125f);
  EXPECT_TRUE(device.isPlaying(voice));
  EXPECT_DOUBLE_EQ(device.voiceState(voice)->time, 0.125);
  EXPECT_EQ(device.playingClips(), std::vector<std::string>{"Loop"});
  device.update(-1.f);  // a bad frame time does not move playback back
  device.update(std::nanf(""));
  EXPECT_DOUBLE_EQ(device.voiceState(voice)->time, 0.125);
}

TEST(AudioDevice, DestroyedVoicesAndBadClipsAreHarmless) {
  SilentAudioDevice device;
  LogCapture log;
  EXPECT_FALSE(device.createClip(AudioClipData{"Empty", 44100, {}}).valid());
  EXPECT_FALSE(device.createClip(AudioClipData{"Slow", 10, {1, 2}}).valid());
  EXPECT_EQ(log.count("Audio: clip"), 2);

  const VoiceId voice = device.createVoice();
  device.destroyVoice(voice);
  device.setPitch(voice, 2.f);
  device.play(voice);
  device.destroyVoice(voice);
  EXPECT_FALSE(device.voiceState(voice).has_value());
  EXPECT_FALSE(device.isPlaying(voice));
  EXPECT_EQ(device.voiceCount(), 0);
  EXPECT_NE(device.createVoice(), voice);  // ids are not reused
}

// ---- OpenAL backend ----------------------------------------------------------------------------

class OpenAlAudio : public ::testing::Test {
 protected:
  // Tests must not make noise on a developer's speakers, and must find an output in CI: OpenAL
  // Soft's "null" backend mixes to nowhere. Set before the library reads its configuration, and
  // left alone when the caller chose a driver.
  static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "null", 0); }
};

TEST_F(OpenAlAudio, MissingDeviceDegradesToSilentWithOneLogLine) {
  LogCapture log;
  OpenAlAudioDevice device("Carpet Rally test: no such output");
  EXPECT_FALSE(device.available());
  EXPECT_EQ(device.outputName(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("could not be opened; sound is off"), std::string::npos);

  // The game logic still sees its state.
  const VoiceId voice = device.createVoice();
  device.setClip(voice, device.createClip(synthUiClick()));
  device.setVolume(voice, 0.5f);
  device.setMasterVolumeDb(-6.f);
  device.play(voice);
  EXPECT_TRUE(device.isPlaying(voice));
  EXPECT_FALSE(device.sourcePlaying(voice));
  EXPECT_EQ(device.voiceState(voice)->volume, 0.5f);
  EXPECT_EQ(device.masterVolumeDb(), -6.f);
  device.update(0.1f);
  EXPECT_FALSE(device.isPlaying(voice));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(OpenAlAudio, OutputPlaysVoicesWithoutOpenAlErrors) {
  LogCapture log;
  OpenAlAudioDevice device;
  if (!device.available()) {
    // Whatever driver was forced has no output here: the one line, and silence.
    EXPECT_EQ(log.lines().size(), 1u);
    GTEST_SKIP() << "no OpenAL output on this machine";
  }
  device.setMasterVolumeDb(-80.f);  // silent, should a real output have been chosen
  const ClipId engine = device.createClip(synthEngineLoop());
  const ClipId chime = device.createClip(synthCoinChime());
  const VoiceId car = device.createVoice();
  const VoiceId coin = device.createVoice();
  device.setClip(car, engine);
  device.setLoop(car, true);
  device.setPitch(car, 2.2f);
  device.play(car);
  device.setClip(coin, chime);
  device.setMuted(coin, true);
  device.play(coin);
  device.setPitch(car, 0.f);  // stalled
  device.setPitch(car, -3.f);
  device.update(1.f / 60.f);
  EXPECT_TRUE(device.sourcePlaying(car));
  EXPECT_TRUE(device.sourcePlaying(coin));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);

  device.setClip(car, chime);  // swapping the buffer of a playing source
  EXPECT_FALSE(device.sourcePlaying(car));
  device.stop(coin);
  EXPECT_FALSE(device.sourcePlaying(coin));
  device.destroyVoice(coin);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace cr
