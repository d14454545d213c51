#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "video/ffmpeg/ffmpeg_audio_decoder.h"
#include "video/ffmpeg/ffmpeg_library.h"
#include "video/threaded/threaded_video_device.h"
#include "video/video_player.h"

using namespace eng;
using namespace std::chrono_literals;

namespace {

// Generous: the worker answers in milliseconds, a loaded sanitizer build in
// far less than this.
constexpr auto kWorkerTimeout = 20s;
constexpr double kFps = 25;  // the bundled videos' frame rate

// Keeps every sample it is given and plays none, so the count of queued
// samples is the worker's own.
struct Captured {
  std::mutex mutex;
  std::vector<int16_t> samples;
  bool paused = true;
  int clears = 0;
};

class CaptureOutput : public VideoSoundOutput {
 public:
  explicit CaptureOutput(std::shared_ptr<Captured> c) : c_(std::move(c)) {}
  int rate() const override { return 44100; }
  int channels() const override { return 2; }
  void queue(const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> lock(c_->mutex);
    c_->samples.insert(c_->samples.end(), samples, samples + frames * 2);
  }
  size_t queued() const override {
    std::lock_guard<std::mutex> lock(c_->mutex);
    return c_->samples.size() / 2;
  }
  void clear() override {
    std::lock_guard<std::mutex> lock(c_->mutex);
    c_->samples.clear();
    ++c_->clears;
  }
  void setPaused(bool paused) override {
    std::lock_guard<std::mutex> lock(c_->mutex);
    c_->paused = paused;
  }

 private:
  std::shared_ptr<Captured> c_;
};

class ThreadedVideoTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Files::instance().setAssetsDir(testing_support::sourcePath("assets"));
    captured = std::make_shared<Captured>();
    VideoPlayer::setDeviceFactory([c = captured] {
      return std::make_unique<ThreadedVideoDevice>([c] { return std::make_unique<CaptureOutput>(c); });
    });
  }
  void TearDown() override {
    VideoPlayer::setDeviceFactory(nullptr);
    EngineTest::TearDown();
  }

  VideoPlayer* addPlayer() {
    VideoPlayer* p = VideoPlayer::create();
    p->setPosition(512, 384);
    p->setContentSize({480, 360});
    scene->addChild(p);
    return p;
  }
  static ThreadedVideoDevice& worker(VideoPlayer* p) { return dynamic_cast<ThreadedVideoDevice&>(p->device()); }
  // Lets the worker answer, then reports the index of the picture it has
  // ready, -1 for none.
  long shownIndex(VideoPlayer* p) {
    EXPECT_TRUE(worker(p).waitForWorker(kWorkerTimeout));
    uint64_t serial = 0;
    const VideoFrame* f = worker(p).picture(serial);
    return f ? std::lround(f->time * kFps) : -1;
  }
  // The frame on screen at the player's playback position.
  static long indexAt(double seconds) { return static_cast<long>(std::floor(seconds * kFps + 1e-6)); }
  int64_t soundFed(VideoPlayer* p) {
    EXPECT_TRUE(worker(p).waitForWorker(kWorkerTimeout));
    return worker(p).soundFed();
  }
  static int64_t soundWanted(double seconds) {
    return std::llround((seconds + ThreadedVideoDevice::kSoundLead) * 44100);
  }
  // The screenshot's colour at a view pixel.
  SDL_Color shotAt(int x, int y) {
    const std::string path = dir.file("shot.png");
    EXPECT_TRUE(director().saveScreenshot(path));
    SDL_Surface* raw = IMG_Load(path.c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const uint8_t* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    SDL_Color c{px[0], px[1], px[2], px[3]};
    SDL_FreeSurface(s);
    return c;
  }
  static bool isSky(SDL_Color c) { return c.b > 150 && c.b > c.r + 40; }
  static bool isBlack(SDL_Color c) { return c.r < 10 && c.g < 10 && c.b < 10; }

  std::shared_ptr<Captured> captured;
};

TEST_F(ThreadedVideoTest, FramesArriveWhilePlayingStopOnStopAndGoOnAfterPauseAndResume) {
  VideoPlayer* p = addPlayer();
  p->setFileName("ant.mp4");
  EXPECT_EQ(shownIndex(p), -1);  // named, not played: nothing to show
  p->play();
  EXPECT_EQ(shownIndex(p), 0);
  EXPECT_EQ(soundFed(p), soundWanted(0));

  // Playing: every hand-over matches the position on the virtual clock.
  for (int frames : {7, 13, 20, 31}) {
    director().stepFrames(frames);
    SCOPED_TRACE(p->currentTime());
    EXPECT_EQ(shownIndex(p), indexAt(p->currentTime()));
    EXPECT_EQ(soundFed(p), soundWanted(p->currentTime()));
  }
  const double before = p->currentTime();
  EXPECT_GT(indexAt(before), 25);
  // The widget draws what the worker decoded: the video's sky at the top of
  // its rectangle.
  EXPECT_TRUE(isSky(shotAt(512, 384 - 170)));
  EXPECT_TRUE(p->hasPicture());
  {
    std::lock_guard<std::mutex> lock(captured->mutex);
    EXPECT_FALSE(captured->paused);
    // Real sound, the mono track on both channels.
    int64_t loud = 0;
    for (size_t i = 0; i + 1 < captured->samples.size(); i += 2) {
      ASSERT_EQ(captured->samples[i], captured->samples[i + 1]);
      if (std::abs(captured->samples[i]) > 1000) ++loud;
    }
    EXPECT_GT(loud, 1000);
  }

  // Paused: the picture and the sound hold.
  p->pause();
  const long pausedAt = shownIndex(p);
  const int64_t fedAtPause = soundFed(p);
  director().stepFrames(45);
  EXPECT_EQ(shownIndex(p), pausedAt);
  EXPECT_EQ(soundFed(p), fedAtPause);
  EXPECT_TRUE(captured->paused);
  EXPECT_TRUE(isSky(shotAt(512, 384 - 170)));

  // Resumed: on from the paused frame, not from the start.
  p->resume();
  director().stepFrames(10);
  EXPECT_NEAR(p->currentTime(), before + 10.0 / 60, 1e-6);
  EXPECT_EQ(shownIndex(p), indexAt(p->currentTime()));
  EXPECT_GT(shownIndex(p), pausedAt);
  EXPECT_EQ(soundFed(p), soundWanted(p->currentTime()));

  // Stopped: nothing shown, the sound dropped, frames do not advance; the
  // decoders and FFmpeg's libraries are let go until it plays again.
  EXPECT_TRUE(FfmpegLibrary::isOpen());
  p->stop();
  EXPECT_EQ(shownIndex(p), -1);
  EXPECT_FALSE(FfmpegLibrary::isOpen());
  director().stepFrames(30);
  EXPECT_EQ(shownIndex(p), -1);
  EXPECT_TRUE(isBlack(shotAt(512, 384 - 170)));
  EXPECT_EQ(soundFed(p), 0);
  {
    std::lock_guard<std::mutex> lock(captured->mutex);
    EXPECT_TRUE(captured->paused);
    EXPECT_TRUE(captured->samples.empty());
  }

  // Played again: from the first frame and the first sample.
  p->play();
  EXPECT_EQ(shownIndex(p), 0);
  EXPECT_TRUE(FfmpegLibrary::isOpen());
  director().stepFrames(12);
  EXPECT_EQ(shownIndex(p), indexAt(12.0 / 60));
  EXPECT_EQ(soundFed(p), soundWanted(12.0 / 60));
}

TEST_F(ThreadedVideoTest, SoundRunsOutAtTheEndWhileTheLastPictureStays) {
  VideoPlayer* p = addPlayer();
  p->setFileName("ant.mp4");
  p->play();
  director().stepFrames(6 * 60);
  EXPECT_EQ(shownIndex(p), 99);  // 100 frames of 4 s
  const int64_t total = soundFed(p);
  // The 3.994 s track, resampled to 44.1 kHz.
  EXPECT_NEAR(static_cast<double>(total), 3.994 * 44100, 0.01 * 44100);
  director().stepFrames(60);
  EXPECT_EQ(soundFed(p), total);
  EXPECT_EQ(shownIndex(p), 99);
}

TEST_F(ThreadedVideoTest, NewFileStartsFromItsBeginningAndHidingStopsOnlyThePicture) {
  VideoPlayer* p = addPlayer();
  p->setFileName("ant.mp4");
  p->play();
  director().stepFrames(40);
  ASSERT_GT(shownIndex(p), 10);
  p->setVisible(false);
  director().stepFrames(20);
  // Hidden: the last picture is kept, no new one decoded; the sound goes on.
  const long hiddenAt = shownIndex(p);
  EXPECT_LT(hiddenAt, indexAt(p->currentTime()));
  EXPECT_EQ(soundFed(p), soundWanted(p->currentTime()));
  p->setVisible(true);
  EXPECT_EQ(shownIndex(p), indexAt(p->currentTime()));

  p->setFileName("camel.mp4");
  EXPECT_EQ(shownIndex(p), -1);
  EXPECT_EQ(soundFed(p), 0);
  p->play();
  director().stepFrames(3);
  EXPECT_EQ(shownIndex(p), indexAt(3.0 / 60));
  EXPECT_EQ(soundFed(p), soundWanted(3.0 / 60));
}

TEST_F(ThreadedVideoTest, FileThatCannotBeOpenedShowsNothingAndLogsOneLine) {
  testing_support::TraceCapture trace;
  std::ofstream(dir.file("garbage.mp4"), std::ios::binary) << std::string(4096, '\x5a');
  Files::instance().setAssetsDir(dir.path());
  for (const char* file : {"missing.mp4", "garbage.mp4"}) {
    SCOPED_TRACE(file);
    VideoPlayer* p = addPlayer();
    p->setFileName(file);
    p->play();
    EXPECT_EQ(shownIndex(p), -1);
    director().stepFrames(2);  // the worker's line is logged on the main thread
    EXPECT_TRUE(worker(p).waitForWorker(kWorkerTimeout));
    EXPECT_EQ(shownIndex(p), -1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(isBlack(shotAt(512, 384)));
    p->removeFromParent();
  }
  const auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_NE(logs[0]["text"].get<std::string>().find("missing.mp4"), std::string::npos);
  EXPECT_NE(logs[1]["text"].get<std::string>().find("garbage.mp4"), std::string::npos);
  // The playback requests are traced as headless runs trace them.
  EXPECT_EQ(trace.named("video").size(), 4u);
}

TEST_F(ThreadedVideoTest, VideoWithoutSoundPlaysSilently) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg command";
  ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1 "
                         "-pix_fmt yuv420p \"" +
                         dir.file("mute.mp4") + "\"")
                            .c_str()),
            0);
  Files::instance().setAssetsDir(dir.path());
  testing_support::TraceCapture trace;
  VideoPlayer* p = addPlayer();
  p->setFileName("mute.mp4");
  p->play();
  director().stepFrames(21);
  EXPECT_TRUE(worker(p).waitForWorker(kWorkerTimeout));
  uint64_t serial = 0;
  const VideoFrame* f = worker(p).picture(serial);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->time, 0.3, 1e-6);
  EXPECT_EQ(soundFed(p), 0);
  EXPECT_TRUE(trace.named("log").empty());
}

TEST(ThreadedVideoSound, DecoderResamplesTheTrackAndRewindsToTheSameSamples) {
  FfmpegAudioDecoder sound;
  ASSERT_TRUE(sound.open(testing_support::sourcePath("assets/ant.mp4"), 48000, 1)) << sound.error();
  std::vector<int16_t> first(4800), all;
  ASSERT_EQ(sound.read(first.data(), first.size()), first.size());
  std::vector<int16_t> chunk(10000);
  all = first;
  while (size_t n = sound.read(chunk.data(), chunk.size())) all.insert(all.end(), chunk.begin(), chunk.begin() + n);
  EXPECT_EQ(sound.position(), static_cast<int64_t>(all.size()));
  EXPECT_NEAR(static_cast<double>(all.size()), 3.994 * 48000, 0.01 * 48000);
  sound.rewind();
  EXPECT_EQ(sound.position(), 0);
  std::vector<int16_t> again(4800);
  ASSERT_EQ(sound.read(again.data(), again.size()), again.size());
  EXPECT_EQ(again, first);

  for (const std::string& path :
       {testing_support::fixturePath("missing.mp4"), testing_support::sourcePath("assets/Bird_Level_popup.png")}) {
    EXPECT_FALSE(sound.open(path, 44100, 2));
    EXPECT_FALSE(sound.error().empty());
    EXPECT_EQ(sound.read(chunk.data(), chunk.size()), 0u);
  }
}

TEST(ThreadedVideoSound, MixerOutputsAddTheirSamplesToTheMixClipped) {
  std::string why;
  EXPECT_EQ(openMixerVideoSoundOutput(why), nullptr);  // no mixer open
  EXPECT_FALSE(why.empty());
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  // The dummy device mixes on its own thread too: the outputs stay paused
  // while the test mixes by hand, and what a paused output holds stays.
  {
    auto a = openMixerVideoSoundOutput(why);
    auto b = openMixerVideoSoundOutput(why);
    ASSERT_NE(a, nullptr) << why;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->rate(), 44100);
    EXPECT_EQ(a->channels(), 2);
    const std::vector<int16_t> one = {1000, -1000, 30000, -30000}, two = {5, 5, 10000, -10000, 7, 7};
    a->queue(one.data(), 2);
    b->queue(two.data(), 3);
    EXPECT_EQ(a->queued(), 2u);
    EXPECT_EQ(b->queued(), 3u);
    std::vector<int16_t> stream = {1, 1, 1, 1, 1, 1, 1, 1};
    mixVideoSound(reinterpret_cast<uint8_t*>(stream.data()), 16);
    EXPECT_EQ(stream, (std::vector<int16_t>{1, 1, 1, 1, 1, 1, 1, 1}));  // both paused
    a->setPaused(false);
    b->setPaused(false);
    mixVideoSound(reinterpret_cast<uint8_t*>(stream.data()), 16);
    a->setPaused(true);
    b->setPaused(true);
    EXPECT_EQ(a->queued() + b->queued(), 0u);
    // Summed, clipped at the ends of the range; past the queues, untouched.
    EXPECT_EQ(stream, (std::vector<int16_t>{1006, -994, 32767, -32768, 8, 8, 1, 1}));
    b->queue(two.data(), 3);
    b->clear();
    EXPECT_EQ(b->queued(), 0u);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(ThreadedVideoSound, SdlOutputQueuesPausedUntilPlayed) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string why;
  auto out = openSdlVideoSoundOutput(22050, 1, why);
  ASSERT_NE(out, nullptr) << why;
  EXPECT_EQ(out->rate(), 22050);
  EXPECT_EQ(out->channels(), 1);
  std::vector<int16_t> tone(2205, 1200);
  out->queue(tone.data(), tone.size());
  EXPECT_EQ(out->queued(), tone.size());  // opened paused: nothing played
  out->clear();
  EXPECT_EQ(out->queued(), 0u);
}

}  // namespace
