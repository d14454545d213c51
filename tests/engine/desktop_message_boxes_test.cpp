// The window's message boxes, drawn by the engine: one at a time in the order
// asked for, from any thread; the clicks and keys they take and those they
// leave to the app; their pixels; and the app's "Coming Soon" box in each of
// its eleven languages set in fonts that have every character.

#include <SDL.h>

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/desktop_message_boxes.h"
#include "platform/device.h"
#include "plist/plist.h"
#include "render/render_device.h"
#include "tests/support/engine_fixture.h"
#include "text/font_library.h"
#include "text/label.h"

using namespace eng;

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

// Code points of UTF-8 text.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

class DesktopMessageBoxTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    FontLibrary::instance().closeAll();
    EngineTest::TearDown();
  }
  // A press and release of the left button at a point; whether the boxes
  // took both.
  bool click(DesktopMessageBoxes& boxes, int x, int y) {
    const bool down = boxes.handle(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    const bool up = boxes.handle(mouse(SDL_MOUSEBUTTONUP, x, y));
    EXPECT_EQ(down, up);
    return down && up;
  }
};

TEST_F(DesktopMessageBoxTest, BoxesShowOneAfterAnotherAndOnlyReturnOrOKClosesThem) {
  testing_support::TraceCapture trace;
  DesktopMessageBoxes boxes;
  boxes.install();
  EXPECT_FALSE(boxes.update(1024, 768)) << "nothing to show";
  messageBox("This app is not available", "Coming Soon");
  // A host callback's box, from a thread of its own.
  std::thread([] { messageBox("Second", "Two"); }).join();
  EXPECT_TRUE(boxes.update(1024, 768));
  ASSERT_TRUE(boxes.isOpen());
  EXPECT_EQ(boxes.openTitle(), "Coming Soon");
  EXPECT_FALSE(boxes.update(1024, 768)) << "the same picture";

  const SDL_Rect box = boxes.boxRect(), ok = boxes.okRect();
  EXPECT_TRUE(SDL_HasIntersection(&box, &ok));
  EXPECT_EQ(box.x + box.w / 2, 512) << "centred";
  EXPECT_EQ(box.y + box.h / 2, 384);
  // Outside the box: the app's. Inside, away from OK: taken, and nothing more.
  EXPECT_FALSE(click(boxes, box.x - 5, box.y + 5));
  EXPECT_FALSE(boxes.handle(key(SDL_KEYUP, SDLK_ESCAPE)));
  EXPECT_FALSE(boxes.handle(key(SDL_KEYUP, SDLK_SPACE)));
  EXPECT_TRUE(click(boxes, box.x + 5, box.y + 5));
  // A press that starts beside OK and ends on it does not count, and the
  // move in between is the box's too.
  EXPECT_TRUE(boxes.handle(mouse(SDL_MOUSEBUTTONDOWN, box.x + 5, ok.y + 2)));
  EXPECT_TRUE(boxes.handle(mouse(SDL_MOUSEMOTION, ok.x + 4, ok.y + 4)));
  EXPECT_TRUE(boxes.handle(mouse(SDL_MOUSEBUTTONUP, ok.x + 4, ok.y + 4)));
  boxes.update(1024, 768);
  EXPECT_EQ(boxes.openTitle(), "Coming Soon");
  EXPECT_EQ(boxes.closedCount(), 0u);

  EXPECT_TRUE(boxes.handle(key(SDL_KEYDOWN, SDLK_RETURN)));
  EXPECT_TRUE(boxes.handle(key(SDL_KEYUP, SDLK_RETURN)));
  EXPECT_FALSE(boxes.isOpen());
  EXPECT_TRUE(boxes.update(1024, 768));
  EXPECT_EQ(boxes.openTitle(), "Two");
  EXPECT_TRUE(click(boxes, ok.x + ok.w / 2, ok.y + ok.h / 2));
  EXPECT_TRUE(boxes.update(1024, 768));
  EXPECT_FALSE(boxes.isOpen());
  EXPECT_EQ(boxes.closedCount(), 2u);
  EXPECT_FALSE(boxes.handle(key(SDL_KEYUP, SDLK_RETURN))) << "no box: Return is not taken";

  // Traced as in headless runs.
  ASSERT_EQ(trace.named("messagebox").size(), 2u);
  EXPECT_EQ(trace.named("messagebox")[0]["title"], "Coming Soon");
  EXPECT_EQ(trace.named("messagebox")[1]["text"], "Second");
}

TEST_F(DesktopMessageBoxTest, TheBoxIsDrawnOverThePictureWithItsTextAndButton) {
  DesktopMessageBoxes boxes;
  boxes.present("This app is not available in app store,it will be available soon.", "Coming Soon");
  struct Size {
    int w, h;
  };
  // The window's own size, a small one, and fullscreen.
  for (Size size : {Size{1024, 768}, Size{640, 400}, Size{1920, 1080}}) {
    std::unique_ptr<RenderDevice> device = RenderDevice::createSoftware(size.w, size.h);
    ASSERT_TRUE(device);
    boxes.update(size.w, size.h);
    device->clear({40, 120, 200, 255});
    boxes.draw(*device);
    SDL_Surface* s = device->surface();
    const SDL_Rect box = boxes.boxRect(), ok = boxes.okRect();
    ASSERT_GT(box.w, 0);
    EXPECT_LE(box.x + box.w, size.w);
    EXPECT_LE(box.y + box.h, size.h);
    // The picture stays around the box; the panel is light, the button blue.
    SDL_Color outside = pixelAt(s, box.x / 2, box.y / 2);
    EXPECT_EQ(outside.b, 200);
    SDL_Color panel = pixelAt(s, box.x + 6, box.y + box.h / 2);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.g, 240);
    SDL_Color button = pixelAt(s, ok.x + 3, ok.y + ok.h / 2);
    EXPECT_GT(button.b, 180);
    EXPECT_LT(button.r, 80);
    // Ink: dark pixels in the title's and the text's rows, white ones on the
    // button (its "OK").
    int dark = 0, white = 0;
    for (int y = box.y + 4; y < ok.y - 2; ++y)
      for (int x = box.x + 4; x < box.x + box.w - 4; ++x) dark += pixelAt(s, x, y).r < 120;
    for (int y = ok.y + 2; y < ok.y + ok.h - 2; ++y)
      for (int x = ok.x + 2; x < ok.x + ok.w - 2; ++x) white += pixelAt(s, x, y).r > 230;
    EXPECT_GT(dark, 400) << size.w << "x" << size.h;
    EXPECT_GT(white, 10) << size.w << "x" << size.h;
  }
}

TEST_F(DesktopMessageBoxTest, TheComingSoonBoxHasAGlyphForEveryCharacterInEveryLanguage) {
  std::string error;
  auto strings = loadPlistFile(std::string(MIRABELT_SOURCE_DIR) + "/assets/MultiLanguage.plist", error);
  ASSERT_TRUE(strings) << error;
  const Value* titles = strings->find("Coming Soon");
  const Value* texts = strings->find("This app is not available in app store,it will be available soon.");
  ASSERT_TRUE(titles && texts);
  ASSERT_EQ(titles->size(), texts->size());
  std::set<std::pair<std::string, std::string>> languages;
  for (size_t i = 0; i < titles->size(); ++i) languages.insert({titles->at(i)->asString(), texts->at(i)->asString()});
  EXPECT_EQ(languages.size(), 11u) << "English and the ten translations";

  DesktopMessageBoxes boxes;
  FontLibrary& fonts = FontLibrary::instance();
  for (const auto& [title, text] : languages) {
    boxes.present(text, title);
    boxes.update(1024, 768);
    for (const Label* label : {boxes.titleLabel(), boxes.textLabel()}) {
      ASSERT_TRUE(label);
      const TextLayout& layout = label->layout();
      ASSERT_FALSE(layout.lines.empty()) << title;
      std::string shown;
      for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, label->getContentSize().width) << label->getString();
        for (const TextRun& run : line.runs) {
          shown += run.text;
          for (char32_t c : codePoints(run.text)) {
            if (c == ' ') continue;
            EXPECT_TRUE(fonts.provides(run.face, layout.size, c))
                << "U+" << std::hex << static_cast<uint32_t>(c) << " of " << label->getString() << " in "
                << run.face.path;
          }
        }
      }
      EXPECT_GE(codePoints(shown).size() + layout.lines.size(), codePoints(label->getString()).size())
          << "every character is laid out: " << label->getString();
    }
    ASSERT_TRUE(boxes.handle(key(SDL_KEYUP, SDLK_RETURN)));
  }
}

}  // namespace
