// Sound files cut short: SDL_mixer plays what is left without a word, so the
// check that lets the log say so must see every cut it can and never call a
// whole file damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/mixer/mixer_audio_device.h"
#include "audio/mixer/mp3_check.h"
#include "base/files.h"
#include "base/log.h"
#include "tests/support/test_support.h"

namespace {

std::vector<unsigned char> asset(const std::string& name) {
  auto bytes = eng::readFileBytes(testing_support::sourcePath("assets/" + name));
  return bytes ? *bytes : std::vector<unsigned char>();
}

TEST(Mp3CheckTest, NoWholeFileIsCalledDamaged) {
  int files = 0;
  for (const std::string& folder : {testing_support::sourcePath("assets"), testing_support::fixturePath("audio")}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".mp3") continue;
      const auto bytes = *eng::readFileBytes(entry.path().string());
      EXPECT_EQ(eng::mp3Damage(bytes.data(), bytes.size()), "") << entry.path();
      ++files;
    }
  }
  EXPECT_GT(files, 60);
}

TEST(Mp3CheckTest, AFileThatCountsItsBytesIsCaughtAtEveryCut) {
  std::vector<unsigned char> music = asset("MAIN SCREEN.mp3");
  ASSERT_GT(music.size(), 10000u);
  // The same behind an ID3v2 tag of 20 bytes.
  std::vector<unsigned char> tagged(30 + music.size(), 0);
  const unsigned char header[] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  std::copy(std::begin(header), std::end(header), tagged.begin());
  std::copy(music.begin(), music.end(), tagged.begin() + 30);
  EXPECT_EQ(eng::mp3Damage(tagged.data(), tagged.size()), "");
  // Every cut that leaves the first frame's header (shorter ones hold no
  // sound at all, and do not load).
  for (const auto& [file, header] : {std::pair{&music, size_t{4}}, std::pair{&tagged, size_t{34}}}) {
    size_t missed = 0;
    for (size_t cut = header; cut < file->size(); ++cut) missed += eng::mp3Damage(file->data(), cut).empty();
    EXPECT_EQ(missed, 0u);
  }
}

TEST(Mp3CheckTest, AFileThatEndsInsideAFrameIsCaught) {
  // Short voices carry no byte count: a cut at a frame's end is a shorter
  // whole file, a cut inside the last frame is not.
  const std::vector<unsigned char> voice = asset("A.mp3");
  ASSERT_GT(voice.size(), 1000u);
  for (size_t back : {1, 2, 50}) EXPECT_EQ(eng::mp3Damage(voice.data(), voice.size() - back), "the file is cut short");
  const unsigned char id3Only[] = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};  // a 128-byte tag, then nothing
  EXPECT_EQ(eng::mp3Damage(id3Only, sizeof id3Only), "the file is cut short");
}

TEST(Mp3CheckTest, ACutSoundStillPlaysAndItsFileIsNamed) {
  testing_support::TempDir dir;
  std::vector<unsigned char> music = asset("MAIN SCREEN.mp3");
  music.resize(music.size() / 2);
  std::ofstream(dir.file("cut.mp3"), std::ios::binary)
      .write(reinterpret_cast<const char*>(music.data()), static_cast<std::streamsize>(music.size()));
  const std::string saved = eng::Files::instance().assetsDir();
  eng::Files::instance().setAssetsDir(dir.path());
  eng::setLogToStderr(false);
  auto device = eng::MixerAudioDevice::open();
  ASSERT_NE(device, nullptr) << "no audio output (is SDL_AUDIODRIVER=dummy set?)";
  eng::Audio::instance().setDevice(std::move(device));
  testing_support::TraceCapture trace;
  eng::Audio::instance().playMusic("cut.mp3", true);
  EXPECT_TRUE(eng::Audio::instance().isMusicPlaying());
  const unsigned effect = eng::Audio::instance().playEffect("cut.mp3");
  EXPECT_TRUE(eng::Audio::instance().isEffectPlaying(effect));
  std::vector<std::string> lines;
  for (const auto& e : trace.named("log")) lines.push_back(e["text"]);
  const std::string line = "audio: \"" + dir.file("cut.mp3") + "\": the file is cut short";
  EXPECT_EQ(lines, (std::vector<std::string>{line, line}));
  eng::Audio::instance().shutdown();
  eng::Files::instance().setAssetsDir(saved);
}

}  // namespace
