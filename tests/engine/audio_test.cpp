// The audio front and its two devices, on SDL's dummy audio driver with real
// MP3 decoding of the fixtures in tests/fixtures/audio.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/audio.h"
#include "audio/mixer/mixer_audio_device.h"
#include "audio/recording/recording_audio_device.h"
#include "base/files.h"
#include "base/log.h"
#include "base/trace.h"
#include "tests/support/test_support.h"

namespace eng {
namespace {

// Recorded paths are compared with this plus a slash and the file name, so it must not end in a
// slash itself.
const std::string kFixtures = testing_support::fixturePath("audio");

using testing_support::TraceCapture;

// The log lines that mention `text`.
int logsMentioning(const TraceCapture& trace, const std::string& text) {
  // Counts matching log events, not occurrences: a line that names the text twice still counts
  // once.
  int n = 0;
  for (const auto& e : trace.named("log"))
    if (e["text"].get<std::string>().find(text) != std::string::npos) ++n;
  return n;
}

// Installs a device on the front with the fixtures as the asset folder.
class AudioTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files is shared by the whole process, so the old folder is kept and put back in TearDown for
    // the tests that follow.
    savedAssets_ = Files::instance().assetsDir();
    Files::instance().setAssetsDir(kFixtures);
    setLogToStderr(false);
  }
  void TearDown() override {
    // The front outlives each test. Shutting it down lets go of the device, without which the next
    // test could not open a mixer.
    audio().shutdown();
    Files::instance().setAssetsDir(savedAssets_);
    setLogToStderr(true);
  }
  Audio& audio() { return Audio::instance(); }

 private:
  std::string savedAssets_;
};

// Runs the front on a real SDL_mixer device, so tests can check its answers against the mixer's
// own channels and volumes.
class AudioMixer : public AudioTestBase {
 protected:
  void SetUp() override {
    AudioTestBase::SetUp();
    auto device = MixerAudioDevice::open();
    ASSERT_NE(device, nullptr) << "no audio output (is SDL_AUDIODRIVER=dummy set?)";
    // Taken before the move, because the front owns the device from then on. The pointer must not
    // be used after shutdown or after another device is installed.
    mixer_ = device.get();
    audio().setDevice(std::move(device));
    // Volumes live in the shared front and carry over from earlier tests; the exact mixer volumes
    // checked below need both to start at 1.
    audio().setMusicVolume(1);
    audio().setEffectsVolume(1);
  }
  MixerAudioDevice* mixer_ = nullptr;
};

TEST_F(AudioMixer, PlaysDecodedEffectsAndStopsOnlyTheOneAsked) {
  unsigned longTone = audio().playEffect("tone_3s.mp3");
  // Looped, so it cannot end by itself while the test still expects it to be playing.
  unsigned shortTone = audio().playEffect("tone_1s.mp3", true);
  ASSERT_TRUE(audio().isEffectPlaying(longTone));
  ASSERT_TRUE(audio().isEffectPlaying(shortTone));
  EXPECT_NE(mixer_->channelOf(longTone), mixer_->channelOf(shortTone));
  ASSERT_GE(mixer_->channelOf(shortTone), 0);
  // Asks SDL_mixer directly for the chunk on the channel, which shows that the file was really
  // decoded and not just marked as playing.
  Mix_Chunk* decoded = Mix_GetChunk(mixer_->channelOf(longTone));
  ASSERT_NE(decoded, nullptr);
  // 3 s of 44.1 kHz stereo 16-bit is about 529 kB once decoded.
  EXPECT_GT(decoded->alen, 500000u);

  audio().stopEffect(longTone);
  EXPECT_FALSE(audio().isEffectPlaying(longTone));
  EXPECT_TRUE(audio().isEffectPlaying(shortTone));

  // A file plays from its cached decode the second time.
  unsigned again = audio().playEffect("tone_3s.mp3");
  EXPECT_TRUE(audio().isEffectPlaying(again));
  // Three plays but only two different files, so the cache holds two entries.
  EXPECT_EQ(mixer_->cachedEffectCount(), 2u);

  audio().stopAllEffects();
  EXPECT_FALSE(audio().isEffectPlaying(shortTone));
  EXPECT_FALSE(audio().isEffectPlaying(again));
}

TEST_F(AudioMixer, StoppingAFinishedStoppedOrZeroIdLeavesOtherEffectsAlone) {
  unsigned first = audio().playEffect("tone_3s.mp3");
  int channel = mixer_->channelOf(first);
  ASSERT_GE(channel, 0);
  // Halting the channel underneath the device leaves it exactly as a natural
  // end does (free, still marked with the old id); waiting for a real end
  // would tie the test to the wall clock.
  Mix_HaltChannel(channel);
  EXPECT_FALSE(audio().isEffectPlaying(first));

  // The free channel is handed to the next effect.
  unsigned second = audio().playEffect("blip_100ms.mp3", true);
  // The rest of the test depends on this reuse: the old id and the new one now point at the same
  // channel, and only a comparison of ids can tell them apart.
  ASSERT_EQ(mixer_->channelOf(second), channel);

  audio().stopEffect(first);  // ended by itself: must not cut 'second'
  audio().stopEffect(0);
  audio().stopEffect(second + 1000);  // never handed out
  EXPECT_TRUE(audio().isEffectPlaying(second));

  audio().stopEffect(second);
  audio().stopEffect(second);  // twice
  EXPECT_FALSE(audio().isEffectPlaying(second));
  // Takes over a free channel, so stopping the stale id must not silence it.
  unsigned third = audio().playEffect("tone_1s.mp3");
  audio().stopEffect(second);  // stale id after the channel was given again
  EXPECT_TRUE(audio().isEffectPlaying(third));
}

TEST_F(AudioMixer, IdsAreNeverZeroAndNeverReused) {
  std::vector<unsigned> ids;
  for (const char* file : {"tone_1s.mp3", "missing.mp3", "tone_1s.mp3", "broken.mp3"})
    ids.push_back(audio().playEffect(file));
  audio().stopAllEffects();
  // A new device does not restart the numbering.
  audio().setDevice(std::make_unique<RecordingAudioDevice>());
  ids.push_back(audio().playEffect("tone_1s.mp3"));
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], 0u);
    if (i > 0) {
      EXPECT_GT(ids[i], ids[i - 1]);
    }
  }
}

TEST_F(AudioMixer, BusyChannelsAreAddedRatherThanStealingOne) {
  int channels = mixer_->channelCount();
  std::vector<unsigned> ids;
  // Three more effects than there are channels, each 3 s long so that none ends during the loop.
  // The pool has to grow, and the first effects must survive.
  for (int i = 0; i < channels + 3; ++i) ids.push_back(audio().playEffect("tone_3s.mp3"));
  EXPECT_GT(mixer_->channelCount(), channels);
  for (unsigned id : ids) EXPECT_TRUE(audio().isEffectPlaying(id)) << "effect " << id;
}

TEST_F(AudioMixer, VolumesReachTheMixer) {
  unsigned full = audio().playEffect("tone_3s.mp3");
  audio().setEffectsVolume(0.5f);  // applies to the playing effect
  // Passing -1 reads the volume without changing it. MIX_MAX_VOLUME is 128, so half volume is 64.
  EXPECT_EQ(Mix_Volume(mixer_->channelOf(full), -1), MIX_MAX_VOLUME / 2);
  unsigned quiet = audio().playEffect("tone_3s.mp3", false, 1, -1, 0.5f);  // gain times volume
  // Gain 0.5 times effects volume 0.5 is 0.25, which gives 32 of 128.
  EXPECT_EQ(Mix_Volume(mixer_->channelOf(quiet), -1), MIX_MAX_VOLUME / 4);
  audio().setEffectsVolume(0);
  EXPECT_EQ(Mix_Volume(mixer_->channelOf(full), -1), 0);
  EXPECT_TRUE(audio().isEffectPlaying(full)) << "volume 0 silences, it does not stop";
  audio().setEffectsVolume(3);
  // A volume above the range is clamped: 3 is stored as 1.
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 1);

  audio().setMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST_F(AudioMixer, MusicStopsKeepingOrReleasingItsData) {
  audio().playMusic("tone_3s.mp3", true);
  EXPECT_TRUE(audio().isMusicPlaying());
  audio().stopMusic();
  EXPECT_FALSE(audio().isMusicPlaying());
  // A plain stop keeps the track loaded; passing true, as below, releases it.
  EXPECT_TRUE(mixer_->musicLoaded());
  audio().playMusic("tone_3s.mp3", false);
  EXPECT_TRUE(audio().isMusicPlaying());
  audio().stopMusic(true);
  EXPECT_FALSE(mixer_->musicLoaded());
  // Another track replaces the loaded one.
  audio().playMusic("tone_1s.mp3", true);
  audio().playMusic("tone_3s.mp3", true);
  EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioMixer, UnloadableFilesLogOneLineAndStaySilent) {
  // A folder and a FIFO (never written) under a sound's name: not read, not waited on.
  testing_support::TempDir odd;
  std::filesystem::create_directory(odd.file("folder.mp3"));
  ASSERT_EQ(mkfifo(odd.file("fifo.mp3").c_str(), 0644), 0);
  const std::string folder = odd.file("folder.mp3"), fifo = odd.file("fifo.mp3");
  for (const char* file : {"missing.mp3", "broken.mp3", folder.c_str(), fifo.c_str()}) {
    SCOPED_TRACE(file);
    TraceCapture trace;
    unsigned id = audio().playEffect(file);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio().isEffectPlaying(id));
    audio().stopEffect(id);
    EXPECT_EQ(logsMentioning(trace, file), 1);

    TraceCapture musicTrace;
    audio().playMusic(file, true);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(logsMentioning(musicTrace, file), 1);
  }
}

TEST_F(AudioMixer, ShutdownReleasesTheMixerForANewDevice) {
  audio().playEffect("tone_1s.mp3");
  audio().playMusic("tone_3s.mp3", true);
  // The front still holds an open mixer device here, so a second open must return null.
  EXPECT_EQ(MixerAudioDevice::open(), nullptr) << "only one mixer device at a time";
  audio().shutdown();
  // Repeated on purpose: a shutdown with no device left must do nothing.
  audio().shutdown();
  auto reopened = MixerAudioDevice::open();
  ASSERT_NE(reopened, nullptr);
  // This device was never handed to the front, so the shutdown in TearDown does not reach it.
  reopened->close();
}

// Closing does not wait for SDL's audio thread to drain the output: the
// output stays open and silent for the next device, which plays through it.
TEST_F(AudioMixer, CloseLeavesTheOutputOpenAndSilentForTheNextDevice) {
  audio().playEffect("tone_3s.mp3");
  audio().playMusic("tone_3s.mp3", true);
  audio().shutdown();
  EXPECT_TRUE(MixerAudioDevice::outputParked());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "the output was closed";
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  auto next = MixerAudioDevice::open();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(MixerAudioDevice::outputParked());
  EXPECT_EQ(next->channelCount(), 16);
  audio().setDevice(std::move(next));
  const unsigned id = audio().playEffect("tone_1s.mp3");
  EXPECT_TRUE(audio().isEffectPlaying(id));
  audio().shutdown();

  MixerAudioDevice::releaseOutput();
  EXPECT_FALSE(MixerAudioDevice::outputParked());
  EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
}

// The front writes the trace for whichever device plays, and only once.
class AudioTrace : public AudioTestBase, public ::testing::WithParamInterface<bool> {};

TEST_P(AudioTrace, EveryRequestIsOneEventWithItsFields) {
  // True runs the test on the mixer, false on the recording device; both must give the same
  // events.
  if (GetParam()) {
    auto mixer = MixerAudioDevice::open();
    ASSERT_NE(mixer, nullptr);
    audio().setDevice(std::move(mixer));
  } else {
    audio().setDevice(std::make_unique<RecordingAudioDevice>());
  }
  // Starts once the device is in place, so that only the requests below are compared.
  TraceCapture trace;
  audio().playMusic("tone_3s.mp3", true);
  audio().setMusicVolume(0.3f);
  unsigned a = audio().playEffect("tone_1s.mp3", true);
  unsigned b = audio().playEffect("missing.mp3");
  audio().setEffectsVolume(0);
  audio().stopEffect(a);
  audio().stopAllEffects();
  audio().stopMusic(true);

  std::vector<nlohmann::json> seen;
  // Log lines are left out because they depend on the device: the mixer reports missing.mp3 as
  // unloadable. The time stamp goes too, since it changes from run to run.
  for (const auto& e : trace.events())
    if (e["ev"] != "log") {
      nlohmann::json fields = e;
      fields.erase("t");
      seen.push_back(fields);
    }
  // The whole list is compared in order, so an extra or repeated event fails. The volume was
  // passed as the float 0.3f but must equal the double 0.3, so the trace cannot hold the float
  // simply widened to about 0.30000001.
  std::vector<nlohmann::json> expected = {
      {{"ev", "music.play"}, {"file", "tone_3s.mp3"}, {"loop", true}},
      {{"ev", "music.volume"}, {"v", 0.3}},
      {{"ev", "sound.play"}, {"file", "tone_1s.mp3"}, {"id", a}, {"loop", true}},
      {{"ev", "sound.play"}, {"file", "missing.mp3"}, {"id", b}, {"loop", false}},
      {{"ev", "effects.volume"}, {"v", 0.0}},
      {{"ev", "sound.stop"}, {"id", a}},
      {{"ev", "sound.stop_all"}},
      {{"ev", "music.stop"}},
  };
  EXPECT_EQ(seen, expected);
}

// Bool() supplies both false and true; the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Devices, AudioTrace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mixer" : "Recording"; });

using AudioRecording = AudioTestBase;

TEST_F(AudioRecording, DeviceKeepsWhatItWasAskedWithResolvedPaths) {
  auto owned = std::make_unique<RecordingAudioDevice>();
  RecordingAudioDevice* rec = owned.get();
  // Set while no device is installed, so the value can reach the new device only through the
  // handover.
  audio().setEffectsVolume(0.5f);
  audio().setDevice(std::move(owned));
  // The front hands its volumes to a newly installed device.
  EXPECT_FLOAT_EQ(rec->effectsVolume(), 0.5f);
  // Drops whatever the handover recorded, so the indexes below start at the first play request.
  rec->clearRequests();

  unsigned id = audio().playEffect("tone_1s.mp3", false, 1.5f, 0.25f, 0.75f);
  unsigned missing = audio().playEffect("nope.mp3");
  EXPECT_TRUE(audio().isEffectPlaying(id));
  // The request for a missing file is still recorded, with its path resolved, but the effect does
  // not count as playing.
  EXPECT_FALSE(audio().isEffectPlaying(missing));
  audio().stopEffect(id);
  EXPECT_FALSE(audio().isEffectPlaying(id));

  using Kind = RecordingAudioDevice::Request::Kind;
  const auto& r = rec->requests();
  // Two plays and one stop; asking whether an effect is playing is not recorded as a request.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, Kind::PlayEffect);
  EXPECT_EQ(r[0].path, kFixtures + "/tone_1s.mp3");
  EXPECT_EQ(r[0].id, id);
  EXPECT_FLOAT_EQ(r[0].params.pitch, 1.5f);
  EXPECT_FLOAT_EQ(r[0].params.pan, 0.25f);
  EXPECT_FLOAT_EQ(r[0].params.gain, 0.75f);
  EXPECT_EQ(r[1].path, kFixtures + "/nope.mp3");
  EXPECT_EQ(r[2].kind, Kind::StopEffect);
  EXPECT_EQ(r[2].id, id);
  // The front keeps its volume after the test, so full volume is restored for those that follow.
  audio().setEffectsVolume(1);
}

}  // namespace
}  // namespace eng
