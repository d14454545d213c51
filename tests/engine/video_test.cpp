/*
 * Checks video playback at two levels: the player node, driven by a virtual clock and observed
 * through trace events and screenshots, and the FFmpeg decoder, asked directly for frames by time.
 * Tests that need a real video generate it with the ffmpeg command into the test's own directory
 * and skip themselves when the command is absent. Colours stand in for time: a clip that is red
 * and then blue lets one sampled pixel tell which half of the video a screenshot shows. Decoder
 * tests compare frame times and raw pixels instead.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/actions/action.h"
#include "tests/support/engine_fixture.h"
#include "video/ffmpeg/ffmpeg_library.h"
#include "video/ffmpeg/ffmpeg_video_decoder.h"
#include "video/video_player.h"

using namespace eng;

namespace {

// The shell's own lookup answers through its exit status, 0 when the command is found; its output
// is discarded so the test log stays clean.
bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// Encodes a lavfi source graph into an H.264 mp4.
bool makeVideo(const std::string& path, const std::string& graph, const std::string& options = "") {
  // The caller's options come after the input, so ffmpeg applies them to the output file: "-f
  // matroska" there picks the container written. -nostdin keeps ffmpeg from reading the test
  // runner's input, and -y overwrites without asking. The graph and path stand in double quotes
  // because the graph holds spaces, semicolons and brackets the shell would otherwise interpret.
  const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"" + graph + "\" -pix_fmt yuv420p " +
                          options + " \"" + path + "\"";
  return std::system(cmd.c_str()) == 0 && std::filesystem::exists(path);
}

// Ten frames, at 0.0, 0.1 and so on to 0.9 seconds. The frame times expected in the decoder tests
// follow from this rate.
const char* const kTestPattern = "testsrc=size=64x48:rate=10:duration=1";
// Red for the first half second, then blue.
const char* const kRedThenBlue =
    "color=c=red:s=64x48:r=10:d=0.5 [a]; color=c=blue:s=64x48:r=10:d=0.5 [b]; [a][b] concat [out0]";

// Flattens the captured video events into "op:file" strings in the order they were recorded, so a
// test can compare a whole history at once.
std::vector<std::string> ops(const testing_support::TraceCapture& trace) {
  std::vector<std::string> out;
  for (const auto& e : trace.named("video"))
    out.push_back(e["op"].get<std::string>() + ":" + e["file"].get<std::string>());
  return out;
}

class VideoTest : public testing_support::EngineTest {
 protected:
  // At the default size the player covers x 412 to 612 and y 334 to 434 in the view; the
  // screenshot samples are chosen around those edges.
  VideoPlayer* player(Size size = {200, 100}) {
    VideoPlayer* p = VideoPlayer::create();
    p->setPosition(512, 384);
    p->setContentSize(size);
    return p;
  }
};

TEST_F(VideoTest, PlaybackStateFollowsTheRequestsOnTheVirtualClock) {
  testing_support::TraceCapture trace;
  RefPtr<VideoPlayer> keep = player();  // outlives frames before joining the scene
  VideoPlayer* p = keep.get();
  p->play();  // no file yet: nothing to play
  EXPECT_FALSE(p->isPlaying());
  p->setFileName("camel.mp4");
  p->play();
  EXPECT_TRUE(p->isPlaying());
  runUntil(0.5);
  EXPECT_EQ(p->currentTime(), 0);  // not in the running scene: held
  EXPECT_FALSE(p->isRunning());
  scene->addChild(p);
  EXPECT_TRUE(p->isRunning());
  // The clock goes from 0.5 to 1.0 with the player in the scene, so playback advances by 0.5. Had
  // the time spent outside the scene counted, it would read 1.0.
  runUntil(1.0);
  EXPECT_NEAR(p->currentTime(), 0.5, 1e-6);
  p->pause();
  EXPECT_TRUE(p->isPaused());
  EXPECT_FALSE(p->isPlaying());
  runUntil(1.5);
  EXPECT_NEAR(p->currentTime(), 0.5, 1e-6);
  p->play();  // a paused video goes on from where it was
  // A quarter second on top of the held 0.5 gives 0.75; the half second spent paused adds nothing.
  runUntil(1.75);
  EXPECT_NEAR(p->currentTime(), 0.75, 1e-6);
  p->pause();
  p->resume();
  EXPECT_TRUE(p->isPlaying());
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->currentTime(), 0);
  p->play();
  runUntil(2.0);
  p->setFileName("fox.mp4");  // a new file starts from its beginning
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->currentTime(), 0);
  p->setVisible(false);
  p->runAction(Show::create());
  runUntil(2.1);
  EXPECT_TRUE(p->isVisible());
  // Requests are traced even when they have no effect on playback: the first play, made before a
  // file was set, appears with an empty name.
  EXPECT_EQ(ops(trace),
            (std::vector<std::string>{"play:", "file:camel.mp4", "play:camel.mp4", "pause:camel.mp4", "play:camel.mp4",
                                      "pause:camel.mp4", "resume:camel.mp4", "stop:camel.mp4", "play:camel.mp4",
                                      "file:fox.mp4", "hide:fox.mp4", "show:fox.mp4"}));
  // The tree dump names the file.
  EXPECT_EQ(director().dumpTree()["children"].at(0)["kind"], "VideoPlayer");
  EXPECT_EQ(director().dumpTree()["children"].at(0)["file"], "fox.mp4");
}

TEST_F(VideoTest, HeadlessFramesNeverOpenTheFile) {
  testing_support::TraceCapture trace;
  VideoPlayer* p = player();
  scene->addChild(p);
  p->setFileName("missing.mp4");
  p->play();
  runUntil(1.0);
  // A full second of frames with a missing file has logged nothing, which shows that playing
  // without drawing does not touch the file.
  EXPECT_TRUE(trace.named("log").empty());
  // A picture is asked for: now the file is read, and its absence reported once.
  ASSERT_TRUE(director().saveScreenshot(dir.file("a.png")));
  // The second screenshot asks for the picture again; the single log entry expected below shows
  // that the failure is not reported anew for each one.
  ASSERT_TRUE(director().saveScreenshot(dir.file("b.png")));
  auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0]["text"].get<std::string>().find("missing.mp4"), std::string::npos);
  EXPECT_FALSE(p->hasPicture());
}

TEST_F(VideoTest, DecoderGivesTheFramesOfTheFile) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  const std::string path = dir.file("pattern.mp4");
  ASSERT_TRUE(makeVideo(path, kTestPattern));
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.open(path));
  EXPECT_EQ(decoder.width(), 64);
  EXPECT_EQ(decoder.height(), 48);
  EXPECT_NEAR(decoder.duration(), 1.0, 0.15);

  // The frame returned is the latest one starting at or before the requested time: 0.25 falls
  // between the frames at 0.2 and 0.3, so 0.2 is expected.
  const VideoFrame* f = decoder.frameAt(0.25);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->width, 64);
  EXPECT_EQ(f->height, 48);
  EXPECT_EQ(f->rgba.size(), 64u * 48u * 4u);
  EXPECT_NEAR(f->time, 0.2, 1e-3);
  // A copy, so the comparisons below hold these pixels whatever later frameAt calls do with the
  // frame behind the pointer.
  const std::vector<uint8_t> early = f->rgba;

  f = decoder.frameAt(0.95);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->time, 0.9, 1e-3);
  EXPECT_NE(f->rgba, early);
  // Back in time: the same picture as before.
  f = decoder.frameAt(0.25);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->time, 0.2, 1e-3);
  EXPECT_EQ(f->rgba, early);
  // Past the end: the last picture stays.
  f = decoder.frameAt(30);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->time, 0.9, 1e-3);
}

TEST_F(VideoTest, AFileNamedMp4InAnotherContainerStillOpens) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  // MP4 names are tried with that demuxer first; this one is Matroska.
  const std::string path = dir.file("matroska.mp4");
  ASSERT_TRUE(makeVideo(path, kTestPattern, "-f matroska"));
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.open(path));
  EXPECT_EQ(decoder.width(), 64);
  const VideoFrame* f = decoder.frameAt(0.25);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->time, 0.2, 1e-3);
}

TEST_F(VideoTest, UnusableFilesDoNotOpen) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  const std::string good = dir.file("good.mp4");
  ASSERT_TRUE(makeVideo(good, kTestPattern));
  const auto bytes = *readFileBytes(good);
  std::ofstream(dir.file("garbage.mp4"), std::ios::binary) << std::string(4096, '\x5a');
  // Without the faststart option ffmpeg writes an MP4's index at the end, so the first half of the
  // bytes lacks it and cannot be opened. The stream is a temporary, closed at the end of the
  // statement, so the data is on disk before a decoder reads it.
  std::ofstream(dir.file("half.mp4"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
  const std::string cases[] = {
      dir.file("missing.mp4"), dir.file("garbage.mp4"), dir.file("half.mp4"),
      testing_support::fixturePath("audio/tone_1s.mp3"),  // sound but no pictures
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    // A new capture for each file, so the count of one log entry below belongs to this file alone.
    testing_support::TraceCapture trace;
    FfmpegVideoDecoder decoder;
    EXPECT_FALSE(decoder.open(path));
    EXPECT_FALSE(decoder.isOpen());
    EXPECT_EQ(decoder.frameAt(0), nullptr);
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find(path), std::string::npos);
  }
}

TEST_F(VideoTest, AFileCutShortPlaysUpToTheCutAndIsNamedInTheLog) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  // With its index in front, as the app's videos are, half a file still opens.
  const std::string whole = dir.file("whole.mp4");
  // Forty frames with a keyframe at least every ten; the index in front is what lets the shortened
  // copy open.
  ASSERT_TRUE(makeVideo(whole, "testsrc=size=64x48:rate=10:duration=4", "-g 10 -movflags +faststart"));
  const auto bytes = *readFileBytes(whole);
  const std::string cut = dir.file("cut.mp4");
  std::ofstream(cut, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() * 6 / 10));
  testing_support::TraceCapture trace;
  FfmpegVideoDecoder decoder;
  ASSERT_TRUE(decoder.open(cut));
  EXPECT_NE(decoder.frameAt(1.0), nullptr);
  auto logs = trace.named("log");
  ASSERT_EQ(logs.size(), 1u);
  // rfind with position 0 can match at the start alone, so this tests that the message begins with
  // the text.
  EXPECT_EQ(logs[0]["text"].get<std::string>().rfind("video: \"" + cut + "\" is cut short (", 0), 0u)
      << logs[0]["text"];

  testing_support::TraceCapture quiet;
  // The same decoder is opened on another file without a close in between, and the intact file
  // must not log anything.
  ASSERT_TRUE(decoder.open(whole));
  EXPECT_TRUE(quiet.named("log").empty());
}

// Expects a surface in RGBA32, whose bytes lie in the order red, green, blue, alpha on any
// platform. Rows are stepped by pitch, which may exceed width times four.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A screenshot's colour at view pixels: 'r', 'b' or '-' (black).
class Shot {
 public:
  explicit Shot(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Shot() { SDL_FreeSurface(surface_); }
  // The thresholds leave room for the colour shifts of lossy encoding and YUV conversion. A
  // blended or unexpected colour gives '?', which matches no expected sample and so fails the
  // test.
  char at(int x, int y) const {
    SDL_Color c = pixelAt(surface_, x, y);
    if (c.r > 180 && c.g < 60 && c.b < 60) return 'r';
    if (c.b > 180 && c.r < 60 && c.g < 60) return 'b';
    if (c.r < 20 && c.g < 20 && c.b < 20) return '-';
    return '?';
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The colour at the middle of a screenshot of the running scene.
char centreOfScreenshot(const testing_support::TempDir& dir) {
  EXPECT_TRUE(Director::instance().saveScreenshot(dir.file("t.png")));
  return Shot(dir.file("t.png")).at(512, 384);
}

struct LayoutCase {
  const char* name;
  bool keepAspect, fullScreen;
  // Left at zero width, the layout step is skipped for that case.
  Size layout;
  // View pixels and the colour expected there.
  std::vector<std::tuple<int, int, char>> samples;
};

TEST_F(VideoTest, ScreenshotsShowThePictureAtThePlaybackTime) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  ASSERT_TRUE(makeVideo(dir.file("colours.mp4"), kRedThenBlue));
  // A 200 x 100 player centred at (512, 384); the video is 4:3.
  const LayoutCase cases[] = {
      {"stretched",
       false,
       false,
       {},
       {{512, 384, 'r'}, {512 - 95, 384, 'r'}, {512 - 105, 384, '-'}, {512, 384 - 55, '-'}}},
      {"fitted", true, false, {}, {{512, 384, 'r'}, {512 - 60, 384, 'r'}, {512 - 95, 384, '-'}, {512, 384 - 45, 'r'}}},
      {"full window", false, true, {}, {{5, 5, 'r'}, {1018, 762, 'r'}}},
      {"full parent area",
       false,
       true,
       {300, 200},
       {{10, 760, 'r'}, {290, 575, 'r'}, {310, 760, '-'}, {512, 384, '-'}}},
  };
  // Stretched, the picture reaches 100 pixels either side of the centre, so 95 is red and 105
  // black. Fitted, 4:3 within 200 x 100 is about 133 x 100, so 60 is inside and 95 outside. In the
  // 300 x 200 parent area the picture sits at the bottom left: in a view 768 high it starts at row
  // 568, so (290, 575) is just inside.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPlayer* p = player();
    p->setKeepAspectRatioEnabled(c.keepAspect);
    p->setFullScreenEnabled(c.fullScreen);
    if (c.layout.width > 0) p->layoutFor(c.layout);
    p->setFileName("colours.mp4");
    p->play();
    scene->addChild(p);
    ASSERT_TRUE(director().saveScreenshot(dir.file("shot.png")));
    Shot shot(dir.file("shot.png"));
    for (const auto& [x, y, colour] : c.samples) EXPECT_EQ(shot.at(x, y), colour) << x << "," << y;
    // The next case samples the same scene, where a player left behind would colour points
    // expected to be black.
    p->removeFromParent();
  }

  VideoPlayer* p = player();
  p->setFileName("colours.mp4");
  scene->addChild(p);
  EXPECT_EQ(centreOfScreenshot(dir), '-');  // stopped: nothing shown
  p->play();
  // Times are counted from the clock's present reading: 0.2 lies in the red half, 0.8 in the blue.
  const double t0 = director().time();
  runUntil(t0 + 0.2);
  EXPECT_EQ(centreOfScreenshot(dir), 'r');
  runUntil(t0 + 0.8);
  EXPECT_EQ(centreOfScreenshot(dir), 'b');
  p->pause();
  runUntil(t0 + 5);
  EXPECT_EQ(centreOfScreenshot(dir), 'b');  // paused: the picture stays
  p->stop();
  p->play();
  EXPECT_EQ(centreOfScreenshot(dir), 'r');  // from the beginning again
  p->setOpacity(0);
  EXPECT_EQ(centreOfScreenshot(dir), '-');
}

// Whether FFmpeg's codec library is mapped into the process now.
bool avcodecMapped() {
  // Linux lists each file mapped into the process here. Where the list cannot be opened, the loop
  // reads nothing and the answer is false.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/libavcodec.so") != std::string::npos) return true;
  return false;
}

TEST_F(VideoTest, AStoppedVideoLetsItsDecoderAndFfmpegsLibrariesGo) {
  if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
  ASSERT_TRUE(makeVideo(dir.file("colours.mp4"), kRedThenBlue));
  // The later checks mean something only if no decoder holds the libraries at the start.
  ASSERT_FALSE(FfmpegLibrary::isOpen());
  VideoPlayer* p = player();
  p->setFileName("colours.mp4");
  scene->addChild(p);
  p->play();
  runUntil(director().time() + 0.8);
  EXPECT_EQ(centreOfScreenshot(dir), 'b');
  EXPECT_TRUE(FfmpegLibrary::isOpen());
  EXPECT_TRUE(avcodecMapped());

  p->stop();
  // One frame is stepped between the stop and the check, so the release is expected by the end of
  // that frame, not within stop() itself.
  director().stepFrames(1);
  EXPECT_FALSE(FfmpegLibrary::isOpen());
  EXPECT_FALSE(avcodecMapped());
  EXPECT_EQ(centreOfScreenshot(dir), '-');
  // Played again: the file opened anew, from its first picture.
  p->play();
  EXPECT_EQ(centreOfScreenshot(dir), 'r');
  runUntil(director().time() + 0.8);
  EXPECT_EQ(centreOfScreenshot(dir), 'b');

  // The libraries stay while any decoder still has them.
  FfmpegVideoDecoder other;
  // Opened while the player still holds its own decoder, so the libraries have two users; the
  // player's stop must leave them loaded until this one closes.
  ASSERT_TRUE(other.open(dir.file("colours.mp4")));
  p->stop();
  director().stepFrames(1);
  EXPECT_TRUE(FfmpegLibrary::isOpen());
  // Decoding a frame now proves the libraries still work for the remaining decoder, beyond merely
  // being reported open.
  ASSERT_NE(other.frameAt(0.8), nullptr);
  EXPECT_NEAR(other.frameAt(0.8)->time, 0.8, 1e-3);
  other.close();
  EXPECT_FALSE(FfmpegLibrary::isOpen());
}

}  // namespace
