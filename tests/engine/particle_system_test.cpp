/*
 * Exercises particle systems from file to screen: a test writes or copies a property list into a
 * temporary folder, creates a system from it, hangs it in the scene and steps the engine clock. It
 * then compares particle counts, positions, screenshot pixels or log lines with values worked out
 * from the file's numbers. The fixture's write() and add() feed each other, as write() returns the
 * name that add() loads. The times given to runUntil are points on the director's clock, not
 * durations, so tests that run several systems in turn measure from the current time. Counts and
 * positions carry small tolerances, because emission and movement advance in frames.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "particles/particle_system.h"
#include "render/texture.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Only the particle file is copied, without the picture it names; the first test depends on
    // that picture being absent.
    std::filesystem::copy_file(testing_support::fixturePath("particles/sparks.plist"), dir.file("sparks.plist"));
    // White leaves the particle colour unchanged when the two are multiplied, so the screenshot
    // test can expect pure red.
    testing_support::writeSolidPng(dir.file("white.png"), 4, 4, 255, 255, 255);
  }

  // A particle file: by default one that emits 10 still, opaque red squares of
  // 32 units a second, each living 10 s, from a white picture. An override
  // with an empty value leaves the key out.
  std::string write(const std::string& name, const std::map<std::string, std::string>& overrides = {}) {
    // At 10 a second and 10 s of life at most about 100 particles live at once, so the default cap
    // of 100 does not hold back emission. Start and finish colours are equal and no speed is
    // given, so a particle keeps its look and its place and tests can predict both.
    std::map<std::string, std::string> values = {
        {"maxParticles", "<integer>100</integer>"},
        {"duration", "<real>-1</real>"},
        {"emissionRate", "<real>10</real>"},
        {"particleLifespan", "<real>10</real>"},
        {"startParticleSize", "<real>32</real>"},
        {"finishParticleSize", "<real>-1</real>"},
        {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0</real>"},
        {"startColorBlue", "<real>0</real>"},
        {"startColorAlpha", "<real>1</real>"},
        {"finishColorRed", "<real>1</real>"},
        {"finishColorGreen", "<real>0</real>"},
        {"finishColorBlue", "<real>0</real>"},
        {"finishColorAlpha", "<real>1</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>771</integer>"},
        {"textureFileName", "<string>white.png</string>"},
    };
    // An override replaces a default or adds a key that has none, such as speed. An empty value
    // stays in the map and is skipped when the text is built.
    for (const auto& [k, v] : overrides) values[k] = v;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : values)
      if (!v.empty()) text += "  <key>" + k + "</key>\n  " + v + "\n";
    text += "</dict>\n</plist>\n";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a caller loads it. Writing the same name again replaces the old content.
    std::ofstream(dir.file(name)) << text;
    return name;
  }

  ParticleSystem* add(const std::string& file, Node* parent = nullptr) {
    // A refused file gives null and nothing joins the tree, so callers assert on the result before
    // they use it. Without a parent the system becomes a direct child of the scene, which the
    // tests that count the scene's children rely on.
    ParticleSystem* p = ParticleSystem::create(file);
    if (p) (parent ? parent : scene)->addChild(p);
    return p;
  }
};

TEST_F(ParticleSystemTest, AParticleFileLoadsEmitsAndStopsAfterItsDuration) {
  // 100 particles living 2 s: 50 a second, for 1 s; the named picture is
  // absent, so the embedded one is used.
  ParticleSystem* sparks = add("sparks.plist");
  ASSERT_NE(sparks, nullptr);
  EXPECT_STREQ(sparks->kind(), "ParticleSystem");
  EXPECT_EQ(sparks->getTotalParticles(), 100);
  EXPECT_EQ(sparks->getBlendMode(), BlendMode::Additive);
  ASSERT_NE(sparks->getTexture(), nullptr);
  EXPECT_EQ(sparks->getTexture()->width(), 8);
  EXPECT_EQ(sparks->getPosition(), Vec2(160, 240));
  sparks->setAutoRemoveOnFinish(true);

  runUntil(0.5);
  // 50 a second for 0.5 s makes 25; the margin of 2 allows for where frames fall.
  EXPECT_NEAR(sparks->getParticleCount(), 25, 2);
  // Thrown upwards (angle 90 +- 10).
  for (Vec2 p : sparks->particlePositions()) EXPECT_GT(p.y, 0);
  runUntil(1.0);
  EXPECT_NEAR(sparks->getParticleCount(), 50, 2);
  runUntil(1.1);
  EXPECT_FALSE(sparks->isActive());
  // Emission ended at 1 s and the first particles die at about 2 s, so between 1.1 and 1.9 the
  // count must stand still.
  const int atStop = sparks->getParticleCount();
  runUntil(1.9);
  EXPECT_EQ(sparks->getParticleCount(), atStop);  // none new, none dead yet
  // By now the particles born in the first half second have passed their 2 s, while later ones
  // still live, so the system must stay in the scene.
  runUntil(2.5);
  EXPECT_LT(sparks->getParticleCount(), atStop);
  EXPECT_EQ(scene->getChildren().size(), 1u);
  // The last particles, born at about 1 s, die at about 3 s. The pointer is not used again once
  // the system has removed itself.
  runUntil(3.2);
  EXPECT_TRUE(scene->getChildren().empty());  // removed itself with its last particle
}

TEST_F(ParticleSystemTest, EmissionIsTheSameForTheSameSeed) {
  auto run = [&](uint64_t seed) {
    // The generator is shared and keeps its state between runs, so it is seeded before the system
    // exists; otherwise the second run would carry on from where the first left off.
    Random::instance().seed(seed);
    ParticleSystem* p = add("sparks.plist");
    // The clock runs on from one run to the next, so each run ends half a second after its own
    // start.
    const double t0 = director().time();
    runUntil(t0 + 0.5);
    // The positions are copied out before the system leaves the scene.
    std::vector<Vec2> positions = p->particlePositions();
    p->removeFromParent();
    return positions;
  };
  std::vector<Vec2> a = run(42), b = run(42), c = run(43);
  ASSERT_FALSE(a.empty());
  // Exact equality, with no tolerance: the same seed and the same frame steps must repeat every
  // draw in the same order.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveParticles) {
  // One particle each, emitted on the first frame.
  ParticleSystem* thrown = add(write("thrown.plist", {{"maxParticles", "<integer>1</integer>"},
                                                      {"emissionRate", "<real>1000</real>"},
                                                      {"angle", "<real>90</real>"},
                                                      {"speed", "<real>100</real>"},
                                                      {"gravityy", "<real>-100</real>"}}));
  // At 1000 a second the first particle is due after 1 ms, and the cap of 1 then blocks others
  // while it lives. Its life of 2 s spans both the shrinking radius and the check at 1 s.
  ParticleSystem* circling = add(write("circling.plist", {{"maxParticles", "<integer>1</integer>"},
                                                          {"emissionRate", "<real>1000</real>"},
                                                          {"emitterType", "<integer>1</integer>"},
                                                          {"particleLifespan", "<real>2</real>"},
                                                          {"maxRadius", "<real>50</real>"},
                                                          {"minRadius", "<real>10</real>"},
                                                          {"rotatePerSecond", "<real>90</real>"}}));
  ASSERT_NE(thrown, nullptr);
  ASSERT_NE(circling, nullptr);
  runUntil(0.5);
  ASSERT_EQ(thrown->getParticleCount(), 1);
  Vec2 p = thrown->particlePositions()[0];
  EXPECT_NEAR(p.x, 0, 0.01);
  // 100 * 0.5 is 50 up, less half of 100 * 0.5² which is 12.5, giving 37.5. The tolerance covers
  // the error of moving in whole frames.
  EXPECT_NEAR(p.y, 100 * 0.5 - 50 * 0.25, 0.6);  // up at 100 a second, slowed by gravity
  runUntil(1.0);
  // A quarter turn in 1 s, the radius halfway from 50 to 10.
  ASSERT_EQ(circling->getParticleCount(), 1);
  // After 1 s of 2 the radius is 50 - 40 / 2 = 30, and 90 degrees of turn put the particle on the
  // y axis, on the negative side.
  Vec2 q = circling->particlePositions()[0];
  EXPECT_NEAR(q.x, 0, 0.5);
  EXPECT_NEAR(q.y, -30, 0.5);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatLivingParticlesFollow) {
  // Particles are read in the emitter's coordinates, so one that stays put in the world seems to
  // move the opposite way: the emitter going from x 100 to 200 gives -100, the parent going from 0
  // to 50 gives -50. One that follows the move stays at 0.
  struct Case {
    const char* type;
    bool moveEmitter;  // else the emitter's parent moves
    Vec2 expected;     // living particles in the emitter's coordinates afterwards
  } cases[] = {
      {"0", true, {-100, 0}}, {"0", false, {-50, 0}},  // free: they stay in the world
      {"1", true, {-100, 0}}, {"1", false, {0, 0}},    // relative: they stay in the parent
      {"2", true, {0, 0}},    {"2", false, {0, 0}},    // grouped: they go with the emitter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.moveEmitter ? " emitter" : " parent"));
    Node* parent = Node::create();
    scene->addChild(parent);
    ParticleSystem* p =
        add(write("still.plist", {{"positionType", std::string("<integer>") + c.type + "</integer>"}}), parent);
    ASSERT_NE(p, nullptr);
    // The emitter is placed before any frame runs, so that every particle is born at this spot and
    // none at the origin.
    p->setPosition(100, 100);
    const double t0 = director().time();
    runUntil(t0 + 0.5);
    ASSERT_GT(p->getParticleCount(), 0);
    // No frame runs between this move and the reading below, so the positions must reflect the new
    // transforms at once, without an update.
    if (c.moveEmitter)
      p->setPosition(200, 100);
    else
      parent->setPosition(50, 0);
    for (Vec2 v : p->particlePositions()) {
      EXPECT_NEAR(v.x, c.expected.x, 0.01);
      EXPECT_NEAR(v.y, c.expected.y, 0.01);
    }
    // The emitter goes with its parent, so the next case starts without it.
    parent->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndResetStartsAnew) {
  ParticleSystem* p = add(write("still.plist"));
  ASSERT_NE(p, nullptr);
  runUntil(1.0);
  EXPECT_NEAR(p->getParticleCount(), 10, 1);
  p->stopSystem();
  EXPECT_FALSE(p->isActive());
  // With 10 s of life no particle dies by 2 s, so an unchanged count shows that stopping neither
  // emits nor clears.
  const int stopped = p->getParticleCount();
  runUntil(2.0);
  EXPECT_EQ(p->getParticleCount(), stopped);
  EXPECT_EQ(scene->getChildren().size(), 1u);  // not removed unless asked
  p->resetSystem();
  EXPECT_TRUE(p->isActive());
  EXPECT_EQ(p->getParticleCount(), 0);
  // Emission restarted at 2 s with no particles: half a second at 10 a second makes 5.
  runUntil(2.5);
  EXPECT_NEAR(p->getParticleCount(), 5, 1);
}

// Reads one pixel of a saved screenshot (view pixels, origin top left).
SDL_Color pixel(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may include padding, so dividing by 4 gives the row step in pixels.
  // This holds only for surfaces with 32 bits a pixel.
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST_F(ParticleSystemTest, DrawsTexturedSquaresWithTheNodeTransformAndOpacity) {
  ParticleSystem* plain = add(write("still.plist"));
  // One particle: additive ones add up where they overlap.
  ParticleSystem* faint = add(write(
      "glow.plist", {{"blendFuncDestination", "<integer>1</integer>"}, {"maxParticles", "<integer>1</integer>"}}));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(faint, nullptr);
  EXPECT_EQ(plain->getBlendMode(), BlendMode::Alpha);
  // Node y counts upwards and pixel rows downwards; the checks use 384 for both, which works only
  // at mid-height of the view.
  plain->setPosition(300, 384);
  faint->setPosition(700, 384);
  faint->setScale(2);  // 64 units wide
  faint->setOpacity(128);
  runUntil(0.5);
  ASSERT_TRUE(director().saveScreenshot(dir.file("shot.png")));
  SDL_Surface* raw = IMG_Load(dir.file("shot.png").c_str());
  ASSERT_NE(raw, nullptr);
  // A loaded PNG may have another pixel size, such as 24 bits, while pixel() reads 32-bit words,
  // so the surface is converted first.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // The plain square reaches 16 units to each side of 300, so its centre is red and 320 is already
  // background. Its several overlapping particles are opaque and still give plain red.
  EXPECT_EQ(pixel(shot, 300, 384).r, 255);
  EXPECT_EQ(pixel(shot, 300, 384).g, 0);
  EXPECT_EQ(pixel(shot, 300 + 20, 384).r, 0);
  // Scaled by 2 the square reaches 32 to each side, so 720 lies inside and 740 outside. Full red
  // at opacity 128 of 255 adds 128 to black.
  EXPECT_NEAR(pixel(shot, 700 + 20, 384).r, 128, 3);  // additive, half opacity, over black
  EXPECT_EQ(pixel(shot, 700 + 40, 384).r, 0);
  SDL_FreeSurface(shot);
}

// Base64 of bytes, for embedded pictures.
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // Three bytes fill 24 bits, which are cut into four digits of 6 bits. Bytes past the end count
    // as zero and their digits become '=': the two bytes "AB" give "QUI=".
    uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
    if (left > 1) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (left > 2) n |= bytes[i + 2];
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += left > 1 ? digits[n >> 6 & 63] : '=';
    out += left > 2 ? digits[n & 63] : '=';
  }
  return out;
}

TEST_F(ParticleSystemTest, BadFilesGiveNoSystemAndOneLogLine) {
  const std::string notAPicture = "H4sIAAAAAAAC/8tIzcnJ11HIyy9RSFQoyEwuKS1KBQDOQZDUFAAAAA==";  // gzip'd text
  const std::string truncated = "H4sIAAAAAAAC/8tI";                                            // gzip cut short
  // Half of a paletted PNG, plain and as a file beside the particle file.
  auto png = eng::readFileBytes(testing_support::sourcePath("assets/particle_sparkle.png"));
  ASSERT_TRUE(png);
  png->resize(png->size() / 2);
  std::ofstream(dir.file("cut.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // Cases for embedded data also drop textureFileName, because white.png exists and would
  // otherwise supply a valid picture.
  struct Case {
    const char* what;
    std::string text;  // a whole file, or empty to build one from overrides
    std::map<std::string, std::string> overrides;
  } cases[] = {
      {"not XML", "<plist><dict>", {}},
      {"no dictionary", "<plist><array/></plist>", {}},
      {"key without value", "<plist><dict><key>maxParticles</key></dict></plist>", {}},
      {"value without key", "<plist><dict><real>1</real></dict></plist>", {}},
      {"number that does not read", "", {{"speed", "<real>fast</real>"}}},
      {"number out of range", "", {{"speed", "<real>1e300</real>"}}},
      {"no maxParticles", "", {{"maxParticles", ""}}},
      {"no particles", "", {{"maxParticles", "<integer>0</integer>"}}},
      {"no texture", "", {{"textureFileName", ""}}},
      {"texture file missing", "", {{"textureFileName", "<string>absent.png</string>"}}},
      {"embedded data not base64", "", {{"textureFileName", ""}, {"textureImageData", "<string>!!!!</string>"}}},
      {"embedded data not a picture",
       "",
       {{"textureFileName", ""}, {"textureImageData", "<string>" + notAPicture + "</string>"}}},
      {"embedded data cut short",
       "",
       {{"textureFileName", ""}, {"textureImageData", "<string>" + truncated + "</string>"}}},
      {"embedded picture cut short",
       "",
       {{"textureFileName", ""}, {"textureImageData", "<string>" + base64(*png) + "</string>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.empty())
      write("bad.plist", c.overrides);
    else
      std::ofstream(dir.file("bad.plist")) << c.text;
    // The capture starts after the file is written and is new for each case, so the single line
    // counted below comes from this create() alone.
    testing_support::TraceCapture trace;
    EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("bad.plist"), std::string::npos);
  }
  EXPECT_EQ(ParticleSystem::create("absent.plist"), nullptr);
  // The untouched defaults load, so the refusals above come from the overrides and not from the
  // common file.
  EXPECT_NE(ParticleSystem::create(write("good.plist")), nullptr);

  // A picture beside the file that is cut short: the texture's line names it.
  testing_support::TraceCapture trace;
  EXPECT_EQ(ParticleSystem::create(write("cut.plist", {{"textureFileName", "<string>cut.png</string>"}})), nullptr);
  // The search includes the quotation marks, so the name must stand alone in the message and not
  // as the tail of a longer path.
  bool named = false;
  for (const auto& e : trace.named("log"))
    named |= e["text"].get<std::string>().find("\"cut.png\"") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
