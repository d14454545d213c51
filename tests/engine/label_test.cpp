#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "text/font_library.h"
#include "text/label.h"

using namespace eng;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << "fonts-dejavu-core is not installed";
    std::filesystem::copy_file(kDejaVu, dir.file("latin.ttf"));
  }
  void TearDown() override {
    EngineTest::TearDown();
    FontLibrary::instance().closeAll();  // the temp folder's fonts go with it
  }
  Label* latin(const std::string& text, float size = 40, Size dims = {0, 0}, TextHAlign h = TextHAlign::Left,
               TextVAlign v = TextVAlign::Top) {
    Label* l = Label::createWithTTF(text, "latin.ttf", size, dims, h, v);
    EXPECT_NE(l, nullptr);
    return l;
  }
  static float width(Label* l) { return l->getContentSize().width; }
};

const uint8_t* pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// Opaque-enough pixels of an RGBA32 surface inside [x0, x1).
int inkIn(SDL_Surface* s, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, s->w); ++x) n += pixel(s, x, y)[3] > 128;
  return n;
}

TEST_F(LabelTest, SizeFollowsTheGlyphsAtOnce) {
  Label* l = latin("Ant");
  const Size ant = l->getContentSize();
  EXPECT_GT(ant.width, 40);
  EXPECT_GT(ant.height, 40);  // at least the font size: ascent + descent
  l->setString("Ants");
  EXPECT_GT(width(l), ant.width);
  EXPECT_EQ(l->getContentSize().height, ant.height);
  // Real metrics, not a count of characters.
  EXPECT_LT(width(latin("iiii")), width(latin("WWWW")) / 2);
  EXPECT_GT(width(latin("Ant", 80)), 1.8f * ant.width);
  // Each letter alone, summed, is how words are centred: it matches the word.
  float sum = 0;
  for (const char* c : {"C", "a", "m", "e", "l"}) sum += width(latin(c));
  EXPECT_NEAR(sum, width(latin("Camel")), 3);
  Label* empty = latin("");
  EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

struct ShapedCase {
  const char* name;
  std::vector<const char*> letters;
};

TEST_F(LabelTest, ComplexScriptsAreShaped) {
  // Joined Arabic letters and Devanagari conjuncts are narrower than the same
  // letters set one by one (isolated forms, a virama on its own).
  const ShapedCase cases[] = {
      {"arabic", {"ن", "م", "ل", "ة"}},
      {"hindi", {"न", "म", "स", "्", "त", "े"}},
  };
  for (const ShapedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string word;
    float isolated = 0;
    for (const char* letter : c.letters) {
      word += letter;
      isolated += width(latin(letter));
    }
    Label* l = latin(word);
    EXPECT_LT(width(l), 0.8f * isolated);
    Texture* t = l->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(inkIn(t->surface(), 0, t->width()), 100);
  }
}

struct OrderCase {
  const char* text;
  const char* leftRun;   // the run drawn furthest left contains this
  const char* rightRun;  // and the one furthest right this
};

TEST_F(LabelTest, RightToLeftTextReadsFromTheRight) {
  const OrderCase cases[] = {
      {"abc نملة", "abc", "نملة"},  // a left-to-right line with an Arabic word
      {"نملة abc", "abc", "نملة"},  // a right-to-left line with a Latin word
      {"جمل 123", "123", "جمل"},    // digits keep their own order
      {"نملة جمل", "جمل", "نملة"},  // one run: the shaper orders the words
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.text);
    Label* l = latin(c.text);
    ASSERT_EQ(l->layout().lines.size(), 1u);
    const auto& runs = l->layout().lines[0].runs;
    ASSERT_FALSE(runs.empty());
    if (runs.size() == 1) {
      // Within one right-to-left run the first word is drawn on the right.
      EXPECT_TRUE(runs[0].rtl);
      continue;
    }
    EXPECT_NE(runs.front().text.find(c.leftRun), std::string::npos) << runs.front().text;
    EXPECT_NE(runs.back().text.find(c.rightRun), std::string::npos) << runs.back().text;
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].x, runs[i - 1].x + runs[i - 1].width);
  }
  // The Arabic run is shaped right to left, the digits left to right.
  const auto& runs = latin("جمل 123")->layout().lines[0].runs;
  EXPECT_FALSE(runs.front().rtl);
  EXPECT_EQ(runs.front().text, "123");
  EXPECT_TRUE(runs.back().rtl);
  EXPECT_EQ(runs.back().script, "Arab");
}

TEST_F(LabelTest, AMixedLineReadsInBidirectionalOrder) {
  // An Arabic sentence with the app's Latin name, a version number and a
  // count: "the Mirabelt 2.0 app has 14 animals". Read from the right: the
  // first Arabic word, the name with its number kept whole and left to
  // right, the next word, the count, the last word.
  Label* l = latin("تطبيق Mirabelt 2.0 فيه 14 حيوانا");
  ASSERT_EQ(l->layout().lines.size(), 1u);
  const auto& runs = l->layout().lines[0].runs;
  auto xOf = [&](const std::string& piece) {
    for (const TextRun& run : runs)
      if (run.text.find(piece) != std::string::npos) return run.x;
    ADD_FAILURE() << "no run holds " << piece;
    return -1;
  };
  const char* leftToRight[] = {"حيوانا", "14", "فيه", "Mirabelt", "تطبيق"};
  for (size_t i = 1; i < std::size(leftToRight); ++i)
    EXPECT_LT(xOf(leftToRight[i - 1]), xOf(leftToRight[i])) << leftToRight[i - 1] << " | " << leftToRight[i];
  for (const TextRun& run : runs) {
    SCOPED_TRACE(run.text);
    if (run.text.find("Mirabelt") != std::string::npos) {
      EXPECT_NE(run.text.find("Mirabelt 2.0"), std::string::npos) << "the number left its name";
      EXPECT_FALSE(run.rtl);
      EXPECT_EQ(run.script, "Latn");
    }
    const bool count = run.text.find("14") != std::string::npos;
    const bool word = run.text.find("فيه") != std::string::npos;
    if (count || word) {
      EXPECT_EQ(run.rtl, word);
    }
  }
}

struct ScriptCase {
  const char* text;
  const char* script;
};

TEST_F(LabelTest, RunsCarryTheScriptOfTheirLetters) {
  // Scripts are shaped by name, so every script needs its own: Latin with
  // marks, scripts of the app's languages, and scripts beyond them.
  const ScriptCase cases[] = {
      {"Ñandú", "Latn"}, {"Ελληνικά", "Grek"}, {"Привет", "Cyrl"}, {"नमस्ते", "Deva"}, {"こんにちは", "Hira"},
      {"ᏣᎳᎩ", "Cher"},   {"ⵜⴰⵎⴰⵣⵉⵖⵜ", "Tfng"}, {"ᠮᠣᠩᠭᠣᠯ", "Mong"}, {"ꦗꦮ", "Java"},   {"ސަލާމް", "Thaa"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto& runs = latin(c.text)->layout().lines.at(0).runs;
    ASSERT_FALSE(runs.empty());
    for (const TextRun& run : runs) EXPECT_EQ(run.script, c.script) << run.text;
  }
}

TEST_F(LabelTest, CharactersTheFontLacksComeFromAnInstalledFont) {
  FontLibrary& fonts = FontLibrary::instance();
  const FontFace own{dir.file("latin.ttf"), 0};
  ASSERT_FALSE(fonts.provides(own, 40, U'中'));
  Label* l = latin("A中B");
  const auto& runs = l->layout().lines.at(0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].face, own);
  EXPECT_EQ(runs[2].face, own);
  EXPECT_FALSE(runs[1].face == own);
  EXPECT_TRUE(fonts.provides(runs[1].face, 40, U'中'));
  EXPECT_GT(runs[1].width, 30);  // a full-width glyph, not a zero-width gap
  Texture* t = l->texture();
  ASSERT_NE(t, nullptr);
  EXPECT_GT(inkIn(t->surface(), runs[1].x, runs[1].x + runs[1].width), 150);
  // A system family without the glyphs behaves the same.
  Label* sys = Label::createWithSystemFont("中文", "DejaVu Sans", 40);
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(fonts.provides(sys->layout().lines.at(0).runs.at(0).face, 40, U'文'));
}

TEST_F(LabelTest, OutlineWidensTheLabelAndLiesUnderTheFill) {
  Label* l = latin("I", 60);
  l->setTextColor({0, 0, 0, 255});
  const Size plain = l->getContentSize();
  l->enableOutline({255, 255, 255, 255}, 4);
  EXPECT_EQ(l->getContentSize(), Size(plain.width + 8, plain.height + 8));
  Texture* t = l->texture();
  ASSERT_NE(t, nullptr);
  // Across the middle of the stem: outline, then fill, then outline.
  SDL_Surface* s = t->surface();
  const int y = s->h / 2;
  std::string seen;
  for (int x = 0; x < s->w; ++x) {
    const uint8_t* p = pixel(s, x, y);
    if (p[3] < 250) continue;
    const char kind = p[0] > 200 ? 'o' : (p[0] < 50 ? 'f' : '~');
    if (kind != '~' && (seen.empty() || seen.back() != kind)) seen += kind;
  }
  EXPECT_EQ(seen, "ofo");
  l->enableOutline({255, 255, 255, 255}, 0);
  EXPECT_EQ(l->getContentSize(), plain);
}

TEST_F(LabelTest, TextWrapsWithinAFixedWidth) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  Label* one = latin(text, 30);
  Label* wrapped = latin(text, 30, {300, 0});
  EXPECT_EQ(width(wrapped), 300);
  const auto& lines = wrapped->layout().lines;
  ASSERT_GE(lines.size(), 3u);
  for (const TextLine& line : lines) EXPECT_LE(line.width, 300);
  EXPECT_EQ(wrapped->getContentSize().height, one->getContentSize().height * lines.size());
  // A word longer than the line is split rather than left sticking out.
  Label* longWord = latin("Supercalifragilistic", 30, {120, 0});
  EXPECT_GE(longWord->layout().lines.size(), 2u);
  for (const TextLine& line : longWord->layout().lines) EXPECT_LE(line.width, 120);
  // Explicit line breaks.
  EXPECT_EQ(latin("a\nb\n")->layout().lines.size(), 3u);
}

struct AlignCase {
  TextHAlign h;
  TextVAlign v;
  uint8_t opacity;
  float expectX, expectY;  // where the ink's centre lies, as fractions of the box
};

// The bounds of pixels brighter than the background in a screenshot.
struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, brightest = 0;
};

Ink inkOf(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  Ink ink;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const int v = pixel(s, x, y)[0];
      ink.brightest = std::max(ink.brightest, v);
      if (v < 60) continue;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  }
  SDL_FreeSurface(s);
  return ink;
}

TEST_F(LabelTest, AlignsInsideItsDimensionsWhenDrawn) {
  const AlignCase cases[] = {
      {TextHAlign::Left, TextVAlign::Top, 255, 0.1f, 0.15f},
      {TextHAlign::Center, TextVAlign::Center, 255, 0.5f, 0.5f},
      {TextHAlign::Right, TextVAlign::Bottom, 128, 0.9f, 0.85f},
  };
  // The box: 400 x 200 design units with its bottom-left corner at (100, 100);
  // in the 1024 x 768 view its top edge is row 468.
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.h));
    Label* l = latin("HI", 40, {400, 200}, c.h, c.v);
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 100);
    l->setOpacity(c.opacity);
    EXPECT_EQ(l->getContentSize(), Size(400, 200));
    scene->addChild(l);
    const std::string shot = dir.file("align.png");
    ASSERT_TRUE(director().saveScreenshot(shot));
    const Ink ink = inkOf(shot);
    ASSERT_GE(ink.maxX, 0) << "nothing drawn";
    const float cx = ((ink.minX + ink.maxX) / 2.0f - 100) / 400;
    const float cy = ((ink.minY + ink.maxY) / 2.0f - 468) / 200;
    EXPECT_NEAR(cx, c.expectX, 0.08f);
    EXPECT_NEAR(cy, c.expectY, 0.08f);
    EXPECT_NEAR(ink.brightest, c.opacity, 3);  // white text at the node's opacity
    l->removeFromParent();
  }
}

struct InkCase {
  const char* name;
  const char* text;
  float size;
  Size box;
};

// The lowest row with ink in a picture, -1 when it is empty.
int lowestInk(SDL_Surface* s) {
  for (int y = s->h; y-- > 0;)
    for (int x = 0; x < s->w; ++x)
      if (pixel(s, x, y)[3] > 64) return y;
  return -1;
}

TEST_F(LabelTest, GlyphsDrawWholeBeyondTheirBox) {
  // A J's hook and Arabic marks below reach under the baseline, past a box
  // lower than the line and past the font's own descent.
  const InkCase cases[] = {
      {"J in a 20 px box", "JUNGLE", 25, {160, 20}},
      {"Arabic with kasratan", "جارٍ التحميل", 50, {0, 0}},
      {"Arabic in a box", "فأرٍ", 40, {120, 30}},
  };
  for (const InkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Label* l = latin(c.text, c.size, c.box, TextHAlign::Center);
    const Size box = l->getContentSize();
    if (c.box.height > 0) {
      EXPECT_EQ(box, c.box);  // layout and touch keep the box
    }
    Texture* t = l->texture();
    ASSERT_NE(t, nullptr);
    SDL_Surface* s = t->surface();
    const int baseline = static_cast<int>(l->inkOrigin().y) + l->layout().ascent;
    const int descent = l->layout().lineHeight - l->layout().ascent;
    const int below = lowestInk(s) - baseline;
    EXPECT_GE(below, 4) << "no ink under the baseline";
    if (c.box.height > 0) {
      EXPECT_GT(lowestInk(s), static_cast<int>(l->inkOrigin().y + box.height) - 1) << "cut at the box";
    } else {
      EXPECT_GT(below, descent) << "cut at the font's descent";
    }
  }

  // On screen the box stays in place and the hook hangs under it: box from
  // row 648 to 668 of the 1024 x 768 view.
  Label* l = latin("J", 25, {40, 20});
  l->setAnchorPoint({0, 0});
  l->setPosition(100, 100);
  scene->addChild(l);
  const std::string shot = dir.file("hook.png");
  ASSERT_TRUE(director().saveScreenshot(shot));
  const Ink ink = inkOf(shot);
  ASSERT_GE(ink.maxY, 0) << "nothing drawn";
  EXPECT_NEAR(ink.minY, 648 + 6, 3);  // the cap's top, as before: the text did not move
  EXPECT_GE(ink.maxY, 668 + 3);       // the hook, below the box
  EXPECT_GE(ink.minX, 100);
}

TEST_F(LabelTest, AnUnusableFontFileFallsBackWithALogLine) {
  std::FILE* f = std::fopen(dir.file("broken.ttf").c_str(), "w");
  std::fputs("not a font", f);
  std::fclose(f);
  const float expected = width(Label::createWithSystemFont("Ant", "DejaVu Sans", 40));
  for (const char* file : {"nothere.ttf", "broken.ttf", ""}) {
    SCOPED_TRACE(file);
    testing_support::TraceCapture trace;
    Label* l = Label::createWithTTF("Ant", file, 40);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(width(l), expected);
    auto logs = trace.named("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find(std::string("\"") + file + "\""), std::string::npos);
  }
}

TEST_F(LabelTest, TreeDumpCarriesTheText) {
  Label* l = latin("Owl");
  scene->addChild(l);
  auto tree = director().dumpTree();
  const auto& node = tree["children"].at(0);
  EXPECT_EQ(node["kind"], "Label");
  EXPECT_EQ(node["text"], "Owl");
  EXPECT_EQ(node["size"][0].get<float>(), width(l));
}

}  // namespace
