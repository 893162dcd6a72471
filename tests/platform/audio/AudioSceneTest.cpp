// Audio sources, clips and the mixer on scene objects: what the device is asked to play follows the
// components, voices live exactly as long as enabled sources, and bad sound references fail loudly
// (unknown names) or quietly (unreadable files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "app/Game.h"
#include "platform/audio/Audio.h"
#include "platform/audio/internal/AudioSynth.h"
#include "platform/core/Log.h"
#include "platform/headless/SilentAudioDevice.h"
#include "support/SceneWorld.h"

namespace cr {
namespace {

// Runs AudioSource, AudioClip and AudioMixer inside a small scene world and checks the outcome on
// a SilentAudioDevice, which keeps voice state without making sound. Fields set on a source reach
// the device through the AudioSystem, either when a frame runs or directly in calls such as
// Play(), so many tests call frames() between a change and its check. The fixture's tests share
// one world, one system and one device, built anew for each test. The plain tests further down
// build WAV files byte by byte for decodeWav, or set up a world or a game of their own.
struct AudioScene : ::testing::Test {
  test::SceneWorld sw;
  // Borrowed: the AudioSystem owns the device, so this pointer is good only while `audio` lives.
  SilentAudioDevice* device = nullptr;
  std::unique_ptr<AudioSystem> audio;

  // The raw pointer has to be taken before the move, since `d` is empty afterwards. The loaders
  // and the system are in place before a test loads its scene, so playOnAwake sources find a
  // device to play on.
  void SetUp() override {
    registerAudioAssetLoaders(sw.assets);
    auto d = std::make_unique<SilentAudioDevice>();
    device = d.get();
    audio = std::make_unique<AudioSystem>(std::move(d));
    sw.world.addSystem(audio.get());
  }
  // Order matters. Clearing the world first lets the sources go while their system is still
  // registered. The system must then be removed, because `audio` is declared after `sw` and is
  // destroyed before it, which would leave the world holding a dangling pointer.
  void TearDown() override {
    sw.world.clear();
    sw.world.removeSystem(audio.get());
  }
  // Null when the scene has no such object or the object has no AudioSource. Callers that
  // dereference the result directly rely on the scene they just loaded.
  AudioSource* sourceOn(const char* name) {
    GameObject* o = sw.world.find(name);
    return o ? o->getComponent<AudioSource>() : nullptr;
  }
  // Matches voices by clip name, so the source must have a clip, and two sources playing the same
  // clip could not be told apart.
  VoiceState mainVoice(const AudioSource& s) {
    // The source's own voice is the oldest one it has; in these scenes each source has one.
    for (VoiceId v : device->voices())
      if (auto st = device->voiceState(v); st && device->clipName(st->clip) == s.clip->name) return *st;
    // ADD_FAILURE records the failure without leaving the function, so a default state is returned
    // and the caller's own checks still run.
    ADD_FAILURE() << "no voice for " << s.clip->name;
    return {};
  }
  AudioClip* sound(const char* name) { return sw.assets.get<AudioClip>(name); }
};

TEST_F(AudioScene, DeviceStateFollowsTheSourceFields) {
  sw.scene("Car", R"({"objects": [{"name": "EngineAudio", "tag": "Sound", "components": [
      {"type": "AudioSource", "clip": "EngineLoop", "loop": true, "pitch": 1.5, "volume": 0.4}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("Car"));
  AudioSource* src = sourceOn("EngineAudio");
  ASSERT_NE(src, nullptr);
  sw.frames(1);
  // playOnAwake (the default) started the loop with the scene's values.
  EXPECT_TRUE(src->isPlaying());
  VoiceState v = mainVoice(*src);
  EXPECT_TRUE(v.playing);
  EXPECT_TRUE(v.loop);
  EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  EXPECT_FLOAT_EQ(v.volume, 0.4f);
  EXPECT_FALSE(v.muted);
  // playedClips() is the history of starts, unlike playingClips(), which lists what sounds now.
  // One entry after a frame means the frame's update did not start the loop a second time.
  EXPECT_EQ(device->playedClips(), (std::vector<std::string>{"EngineLoop"}));

  // Per-frame changes by game code (the engine note) reach the device by the end of the frame.
  src->pitch = 2.25f;
  src->volume = 0.7f;
  src->mute = true;
  sw.frames(1);
  v = mainVoice(*src);
  EXPECT_FLOAT_EQ(v.pitch, 2.25f);
  EXPECT_FLOAT_EQ(v.volume, 0.7f);
  EXPECT_TRUE(v.muted);
  EXPECT_TRUE(src->isPlaying()) << "a muted source keeps playing";

  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->mute = false;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FALSE(mainVoice(*src).muted) << "Play() applies the fields at once";
  // One start came from playOnAwake and one from the explicit Play(). The field changes and the
  // frames in between added none.
  EXPECT_EQ(src->playCount(), 2);

  // Hiding the object (pause panel) silences it and frees the voice; showing it plays the loop again.
  src->gameObject().setActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(device->voiceCount(), 0);
  src->gameObject().setActive(true);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(device->voiceCount(), 1);
  EXPECT_FLOAT_EQ(mainVoice(*src).pitch, 2.25f) << "the source keeps its pitch while hidden";

  // A disabled source is silent too, and cannot be played.
  src->setEnabled(false);
  LogCapture log;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(log.contains("Can not play a disabled audio source on 'EngineAudio'"));
}

TEST_F(AudioScene, AssigningAnotherClipStopsTheSourceUntilPlayed) {
  GameObject* o = sw.world.createObject("Speaker");
  auto* src = o->addComponent<AudioSource>();
  src->clip = sound("Click");
  src->Play();
  src->clip = sound("Thud");
  sw.frames(1);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  // Just one name in the list: the voice was switched over to the new clip, and nothing of the old
  // one is left playing beside it.
  EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"Thud"}));
}

TEST_F(AudioScene, OneShotsPlayOverTheClipAndEndOnRealTime) {
  GameObject* o = sw.world.createObject("ExtraCoinManager");
  auto* src = o->addComponent<AudioSource>();
  src->clip = sound("EngineLoop");
  src->loop = true;
  src->volume = 0.5f;
  src->Play();
  AudioClip* chime = sound("CoinChime");
  ASSERT_NE(chime, nullptr);
  src->PlayOneShot(chime, 0.5f);
  EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"EngineLoop", "CoinChime"}));
  // voices() runs from oldest to newest, so back() is the one-shot just started and not the engine
  // loop.
  VoiceState shot = *device->voiceState(device->voices().back());
  // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(shot.volume, 0.25f);
  EXPECT_FALSE(shot.loop);

  // Real time: a paused game (time scale 0) still hears the chime end, and its voice goes.
  sw.world.time().timeScale = 0;
  // Enough 60 Hz frames to outlast the chime, rounded up, with two to spare. A length of 0.5 s
  // would give 30 + 2 = 32 frames.
  const int frames = int(std::ceil(chime->length() * 60)) + 2;
  sw.frames(frames);
  EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"EngineLoop"}));
  EXPECT_EQ(device->voiceCount(), 1);
  EXPECT_TRUE(src->isPlaying());

  // Only a one-shot playing: isPlaying follows it.
  src->Stop();
  src->PlayOneShot(chime);
  EXPECT_TRUE(src->isPlaying());
  sw.frames(frames);
  EXPECT_FALSE(src->isPlaying());

  // Many at once: the oldest make room, the source never holds more than its cap.
  for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) src->PlayOneShot(chime);
  // Three more than the cap were started, yet the count is the cap plus one: the extra voice is
  // the source's own, which it holds even while stopped.
  EXPECT_EQ(device->voiceCount(), 1 + AudioSource::kMaxOneShots);
  // Stop ends one-shots too.
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  // Stop() releases the one-shot voices but keeps the source's own, which goes only when the
  // source is disabled, hidden or destroyed.
  EXPECT_EQ(device->voiceCount(), 1);

  LogCapture log;
  src->PlayOneShot(nullptr);
  EXPECT_EQ(log.count("PlayOneShot was called with a null audio clip on 'ExtraCoinManager'"), 1);
}

TEST_F(AudioScene, VoicesLiveAsLongAsEnabledSourcesAcrossDestroyAndSceneLoads) {
  sw.scene("A", R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "Fanfare", "loop": true}]},
      {"name": "Coin", "components": [{"type": "AudioSource", "clip": "CoinChime"}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Click", "playOnAwake": false}]}]})");
  sw.scene("B", R"({"objects": [{"name": "Other"}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("A"));
  // Three voices for two sounds: Quiet has playOnAwake off, yet as an enabled source it already
  // holds a voice.
  EXPECT_EQ(device->voiceCount(), 3);
  EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"Fanfare", "CoinChime"}));
  sourceOn("Coin")->PlayOneShot(sound("Thud"));
  EXPECT_EQ(device->voiceCount(), 4);

  sw.world.destroy(sw.world.find("Coin"));
  sw.frames(1);
  // Four voices less Coin's own and its Thud one-shot leave those of Music and Quiet.
  EXPECT_EQ(device->voiceCount(), 2) << "the destroyed source's voice and its one-shot are released";
  EXPECT_EQ(audio->sources().size(), 2u);

  // The surviving sound object keeps playing through a scene load; the rest go.
  sw.world.dontDestroyOnLoad(sw.world.find("Music"));
  ASSERT_TRUE(sw.world.loadSceneNow("B"));
  EXPECT_EQ(device->voiceCount(), 1);
  EXPECT_EQ(device->playingClips(), (std::vector<std::string>{"Fanfare"}));
  // The three starts are Fanfare, CoinChime and Thud. A restart of Music by the load would have
  // added a second Fanfare.
  EXPECT_EQ(device->playedClips().size(), 3u) << "surviving a load does not restart the sound";
}

TEST_F(AudioScene, MixerMasterVolumeInDecibelsReachesTheDevice) {
  AudioMixer* mixer = sw.assets.get<AudioMixer>("MainMixer");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(sw.assets.get<AudioMixer>("OtherMixer"), nullptr);
  sw.frames(1);
  // Checked after a frame has run, which gives the system the chance to pick up the loaded mixer.
  EXPECT_EQ(audio->mixer(), mixer);

  struct Case {
    float slider;  // what the volume slider gives: log10(value) * 30 dB
    float deviceDb;
  };
  // Half way gives 30 * log10(0.5), about -9.03 dB. At 0 the logarithm is minus infinity, which
  // SetFloat still accepts and which is held at the -80 dB floor.
  for (Case c : {Case{1.f, 0.f}, Case{0.5f, 30.f * std::log10(0.5f)}, Case{0.1f, -30.f}, Case{0.f, -80.f}}) {
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", std::log10(c.slider) * 30.f));
    sw.frames(1);
    EXPECT_NEAR(device->masterVolumeDb(), c.deviceDb, 1e-4) << "slider " << c.slider;
    // Starts at a value that no case expects, so a GetFloat that wrote nothing would be noticed.
    // What is read back is the clamped level, not the minus infinity that was sent.
    float back = 1;
    EXPECT_TRUE(mixer->GetFloat("MasterVolume", back));
    EXPECT_NEAR(back, c.deviceDb, 1e-4);
  }
  // Relies on the loop's last case having left the slider at 0. The gain is exactly zero here, not
  // merely the tiny value that -80 dB would work out to.
  EXPECT_EQ(device->masterGain(), 0.f) << "slider at 0 is silence";

  LogCapture log;
  // A marker value: a failed GetFloat must leave the caller's variable as it was.
  float untouched = 3;
  EXPECT_FALSE(mixer->SetFloat("Music", -10));
  EXPECT_FALSE(mixer->GetFloat("Music", untouched));
  EXPECT_EQ(untouched, 3);
  // One line from SetFloat and one from GetFloat.
  EXPECT_EQ(log.count("no exposed parameter 'Music'"), 2);
}

TEST_F(AudioScene, UnknownSoundFailsTheSceneLoadNamingIt) {
  sw.scene("Bad", R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "clip": "NoSuchSound"}]}]})");
  LogCapture log;
  EXPECT_FALSE(sw.world.loadSceneNow("Bad"));
  EXPECT_TRUE(log.contains("missing sound 'NoSuchSound'"));
  EXPECT_TRUE(log.contains("Horn"));
  // The failed load leaves no half-built source holding a voice.
  EXPECT_EQ(device->voiceCount(), 0);
  // Names that would leave content/sounds/ are no sounds either.
  EXPECT_EQ(sound("../scenes/Bad"), nullptr);
}

// ---- sound files --------------------------------------------------------------------------------

std::string le(uint32_t v, int bytes) {
  std::string s;
  // Lowest byte first, as RIFF files store numbers: le(0x4000, 2) gives the bytes 00 40. Bits
  // above the requested width are dropped.
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  return s;
}
std::string wavFile(int format, int channels, int rate, int bits, const std::string& data, bool extensible = false) {
  // The 16-byte basic format block: tag, channels, sample rate, bytes per second, bytes per frame,
  // bits per sample. For 16-bit stereo at 22050 Hz that is 88200 bytes per second and 4 per frame.
  // The tag 0xFFFE says that the real format follows in an extension.
  std::string fmt = le(extensible ? 0xFFFE : uint32_t(format), 2) + le(uint32_t(channels), 2) + le(uint32_t(rate), 4) +
                    le(uint32_t(rate * channels * bits / 8), 4) + le(uint32_t(channels * bits / 8), 2) +
                    le(uint32_t(bits), 2);
  // The 22 extra bytes are the valid bits (2), the channel mask (4) and a 16-byte sub-format,
  // whose first two bytes carry the real format tag.
  if (extensible) fmt += le(22, 2) + le(uint32_t(bits), 2) + le(0, 4) + le(uint32_t(format), 2) + std::string(14, '\0');
  // An unrelated LIST chunk sits before the data, so a decoder has to walk the chunks instead of
  // assuming a fixed offset. Its size is odd: the header says 3, but a padding byte follows that
  // must be skipped too.
  std::string body = "WAVE" + std::string("fmt ") + le(uint32_t(fmt.size()), 4) + fmt + "LIST" + le(3, 4) + "abc" +
                     std::string(1, '\0') + "data" + le(uint32_t(data.size()), 4) + data;
  // The RIFF size counts what comes after the first eight bytes, including the WAVE mark.
  return "RIFF" + le(uint32_t(body.size()), 4) + body;
}
std::string floats(std::initializer_list<float> v) {
  std::string s;
  for (float f : v) {
    char b[4];
    // Copies the bytes in the host's own order, which matches the file format on a little-endian
    // machine.
    std::memcpy(b, &f, 4);
    s.append(b, 4);
  }
  return s;
}

TEST(WavDecoding, FormatsAreReadAndMixedToMono) {
  struct Case {
    const char* what;
    std::string file;
    int rate;
    std::vector<int16_t> samples;
  };
  // Expected values are on the 16-bit scale. Stereo frames are averaged: (16384 + 0) / 2 = 8192.
  // Unsigned 8-bit has its zero at 0x80, so 0xFF is 127/128 of full scale, about 32511. The 8-bit
  // string is given its length because it contains a zero byte. A float of -2 is held at -1,
  // giving -32767.
  const Case cases[] = {
      {"16-bit stereo averaged",
       wavFile(1, 2, 22050, 16, le(0x4000, 2) + le(0x0000, 2) + le(0xC000, 2) + le(0xC000, 2)),
       22050,
       {8192, -16384}},
      {"8-bit unsigned", wavFile(1, 1, 8000, 8, std::string("\x80\xFF\x00", 3)), 8000, {0, 32511, -32767}},
      {"24-bit", wavFile(1, 1, 48000, 24, le(0x400000, 3) + le(0xC00000, 3)), 48000, {16384, -16384}},
      {"32-bit float, out of range clamped", wavFile(3, 1, 44100, 32, floats({0.5f, -2.f})), 44100, {16384, -32767}},
      {"extensible PCM", wavFile(1, 1, 11025, 16, le(0x1000, 2), true), 11025, {4096}},
  };
  for (const Case& c : cases) {
    AudioClipData out;
    std::string why;
    ASSERT_TRUE(decodeWav(c.file, out, why)) << c.what << ": " << why;
    EXPECT_EQ(out.sampleRate, c.rate) << c.what;
    // An ASSERT, because the loop below indexes both vectors by the expected size. That loop
    // allows a difference of 1 for rounding: 0.5 * 32767 is 16383.5.
    ASSERT_EQ(out.samples.size(), c.samples.size()) << c.what;
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(out.samples[i], c.samples[i], 1) << c.what << " " << i;
  }
}

TEST(WavDecoding, BadFilesAreRejectedWithAReason) {
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  };
  // The "no data" file is cut after 36 bytes: 12 of RIFF header, 8 of chunk header and 16 of
  // format, so it ends before the LIST chunk. "Half a frame" has 2 bytes where a 16-bit stereo
  // frame needs 4, which leaves no whole frame to read.
  const Case cases[] = {
      {"not RIFF", "hello, this is not a sound file", "not a RIFF/WAVE file"},
      {"empty", "", "not a RIFF/WAVE file"},
      {"no data", wavFile(1, 1, 44100, 16, "").substr(0, 12 + 8 + 16), "no data chunk"},
      {"no samples", wavFile(1, 1, 44100, 16, ""), "no samples"},
      {"half a frame", wavFile(1, 2, 44100, 16, "\x01\x02", false), "no samples"},
      {"ADPCM", wavFile(2, 1, 44100, 4, "abcd"), "unsupported sample format 2"},
      {"zero channels", wavFile(1, 0, 44100, 16, "abcd"), "no channels"},
      {"absurd rate", wavFile(1, 1, 7, 16, "abcd"), "sample rate 7"},
  };
  for (const Case& c : cases) {
    AudioClipData out;
    std::string why;
    EXPECT_FALSE(decodeWav(c.file, out, why)) << c.what;
    // Looks for a part of the message only, so the wording around the reason may change.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST_F(AudioScene, SoundFilesOverrideSynthesisAndUnreadableOnesPlaySilence) {
  sw.content.write("sounds/Click.wav", wavFile(1, 1, 8000, 16, le(0x1000, 2) + le(0x2000, 2)));
  sw.content.write("sounds/Broken.wav", "RIFF....garbage");
  AudioClip* click = sound("Click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->data.sampleRate, 8000) << "a recording replaces the synthesised click";
  EXPECT_EQ(click->data.samples.size(), 2u);

  LogCapture log;
  sw.scene("WithBroken",
           R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "clip": "Broken"}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("WithBroken")) << "an unreadable file is not a load failure";
  // An ASSERT, since lines()[0] is read next. The count also shows that the load reported the bad
  // file just once.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Sound 'Broken'"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("plays as silence"), std::string::npos);
  AudioClip* broken = sound("Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(std::all_of(broken->data.samples.begin(), broken->data.samples.end(), [](int16_t s) { return s == 0; }));
  // The source still counts as playing, so game code that waits on isPlaying() sees an ordinary
  // sound.
  EXPECT_TRUE(sourceOn("Horn")->isPlaying());
  sound("Broken");
  EXPECT_EQ(log.lines().size(), 1u) << "logged once, not at every use";
}

TEST_F(AudioScene, EverySynthesisedSoundLoadsByNameAndIsMadeOnlyForADeviceThatOutputs) {
  for (const char* name : {"EngineLoop", "CoinChime", "Click", "Thud", "Fanfare"}) {
    AudioClip* c = sound(name);
    ASSERT_NE(c, nullptr) << name;
    // The silent device times voices by the clip's length: the samples are never made for it.
    ClipId id = audio->clipOf(c);
    EXPECT_TRUE(id.valid()) << name;
    EXPECT_EQ(audio->clipOf(c), id) << "uploaded once";
    EXPECT_TRUE(c->samplesPending()) << name;
    EXPECT_EQ(device->clipName(id), name);
    // Read while the samples are still pending, so it is the length promised in advance. The later
    // checks compare it exactly, without a tolerance, so promise and result must agree down to the
    // rounding.
    const double length = c->length();
    EXPECT_EQ(device->clipDurationSeconds(id), length) << name;
    // Made on demand, the samples last exactly the length the device was told.
    EXPECT_EQ(validateClip(c->samples()), "") << name;
    // The samples() call just above is what made them.
    EXPECT_FALSE(c->samplesPending());
    EXPECT_EQ(c->samples().durationSeconds(), length) << name;
    EXPECT_EQ(c->samples().name, name);
  }
}

TEST(AudioClips, ADeviceThatOutputsGetsTheSynthesisedSamples) {
  // A minimal device that reports an output and adds up the samples handed to it, in contrast to
  // the silent device, for which they stay unmade.
  struct Outputting final : AudioDevice {
    bool available() const override { return true; }
    void onClipCreated(ClipId, const AudioClipData& d) override { samples += d.samples.size(); }
    std::size_t samples = 0;
  };
  test::SceneWorld sw;
  registerAudioAssetLoaders(sw.assets);
  auto d = std::make_unique<Outputting>();
  Outputting* device = d.get();
  // Not added to the world: clipOf() uploads a clip without any frame or source.
  AudioSystem audio(std::move(d));
  AudioClip* chime = sw.assets.get<AudioClip>("CoinChime");
  ASSERT_TRUE(chime);
  EXPECT_TRUE(audio.clipOf(chime).valid());
  // The expected count is derived from the clip's length at the synthesis rate, so a device given
  // an empty or shortened clip would fail here.
  EXPECT_EQ(device->samples, synthSampleCount(kSynthSampleRate, chime->length()));
}

TEST(AudioInGame, HeadlessGameHasASilentAudioSystemAndTheLoaders) {
  test::TempDir data;
  GameOptions o;
  o.memoryPrefs = true;
  o.dataDir = data.path();
  o.offline = true;
  // Set up before the Game, so that lines logged during construction are caught as well.
  LogCapture log;
  Game game(o);
  // The game is never started here: the audio system and the asset loaders have to be there after
  // construction alone.
  auto* sys = game.world().system<AudioSystem>();
  ASSERT_NE(sys, nullptr);
  EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&sys->device()), nullptr);
  EXPECT_NE(game.assets().get<AudioClip>("EngineLoop"), nullptr);
  EXPECT_NE(game.assets().get<AudioMixer>("MainMixer"), nullptr);
  EXPECT_FALSE(log.contains("sound is off")) << "headless runs never try a sound device";
}

}  // namespace
}  // namespace cr
