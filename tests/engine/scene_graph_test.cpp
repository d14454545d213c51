/*
 * Checks the order in which nodes are visited, their geometry and lifetime, and what sprites
 * really put on the screen. The tests build small trees under the fixture's scene and compare
 * either computed values or pixels. The pixel tests share one path: write a PNG into the test
 * folder, create a sprite from its file name, add it to the scene, save a screenshot, load that
 * back and read single pixels. Screenshots are converted to RGBA32 first because the pixel reader
 * relies on four bytes per pixel. World coordinates have y pointing up, while image rows count
 * from the top.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "core/scene/node.h"
#include "core/scene/render_texture.h"
#include "core/scene/sprite.h"
#include "core/scene/visit.h"
#include "render/render_context.h"
#include "render/render_device.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class SceneGraphTest : public testing_support::EngineTest {
 protected:
  // The name is what order() prints, so tests use one-letter names and can read a whole tree as
  // one short string.
  Node* named(const std::string& name, Node* parent, int z = 0) {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n, z);
    return n;
  }
  // Joins the names in visit order. Nodes without a name are left out, so they cannot disturb the
  // expected string.
  static std::string order(Node* root) {
    std::string out;
    for (const VisitItem& item : visitTree(root, Affine::identity(), false))
      if (!item.node->getName().empty()) out += item.node->getName();
    return out;
  }
};

// Children with a negative z come before their parent and the others after it, and this holds
// again inside each subtree.
TEST_F(SceneGraphTest, DrawOrderFollowsZThenInsertion) {
  Node* root = named("r", scene);
  named("a", root, 1);
  named("b", root, -1);
  Node* c = named("c", root, 1);
  named("d", root, 0);
  named("e", c, -5);  // below its parent, still above its parent's lower siblings
  // b (-1) precedes r, then come d (0) and the two at z 1, a before c because it was added first.
  // e (-5) goes ahead of c but stays within c's group.
  EXPECT_EQ(order(root), "brdaec");
  // Changing z later re-sorts, and equal z keeps insertion order.
  c->setLocalZOrder(-1);
  // b and c now share z -1 and b was added first, so b leads, c's group follows as e then c, and
  // only then r, d and a.
  EXPECT_EQ(order(root), "becrda");
}

TEST_F(SceneGraphTest, GlobalZLiftsAWholeSubtree) {
  Node* root = named("r", scene);
  Node* top = named("t", root, -10);
  named("u", top);
  named("a", root, 5);
  // With its local z of -10, t would come before r. The global z moves it behind a, and u follows
  // its parent although no global z was set on u itself.
  top->setGlobalZOrder(1);
  EXPECT_EQ(order(root), "ratu");
}

TEST_F(SceneGraphTest, BoundingBoxUnderScaleAndAnchor) {
  struct Case {
    Vec2 pos, anchor;
    float sx, sy;
    Rect expect;
  } cases[] = {
      {{100, 100}, {0.5f, 0.5f}, 1, 1, {80, 90, 40, 20}},
      {{100, 100}, {0, 0}, 2, 3, {100, 100, 80, 60}},
      {{100, 100}, {0.5f, 0}, 0.5f, 1, {90, 100, 20, 20}},
      {{0, 0}, {1, 1}, -1, 1, {0, -20, 40, 20}},  // mirrored
  };
  // The origin is position - anchor * size * scale and the size uses the scale's absolute value.
  // In the third case x is 100 - 0.5 * 40 * 0.5 = 90 and the width is 20. In the mirrored case the
  // node's x range -40..0 flips to 0..40, so the width stays positive.
  for (const Case& c : cases) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setPosition(c.pos);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.sx, c.sy);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.origin.x, c.expect.origin.x, 1e-4);
    EXPECT_NEAR(r.origin.y, c.expect.origin.y, 1e-4);
    EXPECT_NEAR(r.size.width, c.expect.size.width, 1e-4);
    EXPECT_NEAR(r.size.height, c.expect.size.height, 1e-4);
  }
}

TEST_F(SceneGraphTest, PointsConvertIntoNodeSpaceThroughTheParents) {
  Node* parent = named("p", scene);
  parent->setPosition(200, 100);
  parent->setScale(2);
  parent->setContentSize({100, 100});
  Node* child = named("c", parent);
  child->setContentSize({10, 10});
  child->setAnchorPoint({0, 0});
  child->setPosition(10, 10);
  child->setRotation(90);  // clockwise
  // The round trip only proves that the two conversions undo each other; the checks below pin down
  // where the points really land.
  Vec2 p = child->convertToNodeSpace(child->convertToWorldSpace({3, 4}));
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  // The parent's origin sits at position - anchor * size * scale.
  Vec2 world = parent->convertToWorldSpace({0, 0});
  // The parent's anchor is left at its default, which has to be the middle for this to hold: 200 -
  // 0.5 * 100 * 2 = 100, and for y 100 - 0.5 * 100 * 2 = 0.
  EXPECT_NEAR(world.x, 100, 1e-4);
  EXPECT_NEAR(world.y, 0, 1e-4);
  // Clockwise rotation maps the child's +x onto the parent's -y.
  Vec2 tip = child->convertToWorldSpace({1, 0});
  Vec2 base = child->convertToWorldSpace({0, 0});
  EXPECT_NEAR(tip.x - base.x, 0, 1e-4);
  // One unit in the child becomes two in the world because the parent's scale of 2 applies as
  // well.
  EXPECT_NEAR(tip.y - base.y, -2, 1e-4);
}

TEST_F(SceneGraphTest, ChildrenByTagRemovalAndRunningState) {
  Node* a = named("a", scene);
  a->setTag(7);
  EXPECT_EQ(scene->getChildByTag(7), a);
  EXPECT_TRUE(a->isRunning());
  // The test takes a reference of its own so that the node can still be examined after the scene
  // lets go of it. The release at the end balances this.
  a->retain();
  scene->removeChildByTag(7, false);
  EXPECT_EQ(scene->getChildByTag(7), nullptr);
  EXPECT_FALSE(a->isRunning());
  EXPECT_EQ(a->getParent(), nullptr);
  a->release();
}

TEST_F(SceneGraphTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
  // Reports its own destruction through a flag that lives on the test's stack, so every instance
  // has to be gone before the test returns.
  struct Watched : Node {
    explicit Watched(bool* gone) : gone_(gone) {}
    ~Watched() override { *gone_ = true; }
    bool* gone_;
  };
  bool goneLoose = false, goneKept = false;
  // Nothing but the autorelease pool holds this one, so the end of the next frame destroys it,
  // while the other is kept alive by the scene.
  makeAutoreleased<Watched>(&goneLoose);
  Node* kept = makeAutoreleased<Watched>(&goneKept);
  scene->addChild(kept);
  EXPECT_FALSE(goneLoose);
  director().stepFrames(1);
  EXPECT_TRUE(goneLoose);
  EXPECT_FALSE(goneKept);
  // Removed from the graph during a frame: still usable until the frame ends.
  kept->retain();
  kept->removeFromParent();
  // Gives up the reference taken above at the end of the frame instead of at once, which is why
  // the flag is still false on the next line.
  kept->autorelease();
  EXPECT_FALSE(goneKept);
  director().stepFrames(1);
  EXPECT_TRUE(goneKept);
}

// Reads one pixel of an RGBA32 surface.
// A w x h picture file, its left half one colour and its right half another.
bool saveHalves(const std::string& path, int w, int h, SDL_Color leftColour, SDL_Color rightColour) {
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The right half takes w - w / 2 columns so that an odd width is covered fully: a width of 5
  // splits into 2 and 3.
  SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
  SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, leftColour.r, leftColour.g, leftColour.b, leftColour.a));
  SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, rightColour.r, rightColour.g, rightColour.b, rightColour.a));
  // IMG_SavePNG returns 0 on success. The surface is freed on both outcomes.
  const bool saved = IMG_SavePNG(pic, path.c_str()) == 0;
  SDL_FreeSurface(pic);
  return saved;
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels, not the
  // width. This holds only for 32-bit surfaces, and x and y must lie inside the picture.
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST_F(SceneGraphTest, SpritesDrawWithPositionScaleRotationAndOpacity) {
  testing_support::writeSolidPng(dir.file("red.png"), 20, 10, 255, 0, 0);
  Sprite* s = Sprite::create("red.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(512, 384);
  s->setScale(2, 3);   // 40 x 30 design units
  s->setRotation(90);  // now 30 wide, 40 tall
  s->setOpacity(128);
  scene->addChild(s);

  std::string path = dir.file("shot.png");
  ASSERT_TRUE(director().saveScreenshot(path));
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_NE(raw, nullptr);
  // The loaded PNG can have another pixel layout, such as three bytes per pixel, which pixelAt
  // would misread.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // View pixels: origin top left; the sprite is centred at (512, 384).
  SDL_Color centre = pixelAt(shot, 512, 384);
  EXPECT_NEAR(centre.r, 128, 3);  // half-transparent red over black
  EXPECT_EQ(centre.g, 0);
  // The offset of 18 lies between the half extents 15 and 20. Without the rotation the sprite
  // would be 40 wide and 30 tall, and both this check and the next would fail.
  EXPECT_NEAR(pixelAt(shot, 512, 384 - 18).r, 128, 3);  // inside the 40-tall extent
  EXPECT_EQ(pixelAt(shot, 512 + 18, 384).r, 0);         // outside the 30-wide extent
  EXPECT_EQ(pixelAt(shot, 10, 10).r, 0);
  SDL_FreeSurface(shot);
}

// A sprite wholly outside the view, or drawn fully transparent, issues no
// draw call; one that reaches a single pixel row or column still does.
TEST_F(SceneGraphTest, SpritesOutsideTheViewOrFullyTransparentAreNotDrawn) {
  testing_support::writeSolidPng(dir.file("red.png"), 20, 10, 255, 0, 0);
  Sprite* s = Sprite::create("red.png");
  ASSERT_NE(s, nullptr);
  scene->addChild(s);
  struct Case {
    Vec2 pos;
    uint8_t opacity;
    BlendMode blend;
    int calls;
  } cases[] = {
      {{512, 384}, 255, BlendMode::Alpha, 1},  {{512, 384}, 1, BlendMode::Alpha, 1},
      {{512, 384}, 0, BlendMode::Alpha, 0},    {{512, 384}, 0, BlendMode::Additive, 0},
      {{-10, 384}, 255, BlendMode::Alpha, 0},  {{-9, 384}, 255, BlendMode::Alpha, 1},
      {{1034, 384}, 255, BlendMode::Alpha, 0}, {{1033, 384}, 255, BlendMode::Alpha, 1},
      {{512, -5}, 255, BlendMode::Alpha, 0},   {{512, 773}, 255, BlendMode::Alpha, 0},
      {{512, 772}, 255, BlendMode::Alpha, 1},  {{1e6f, 1e6f}, 255, BlendMode::Alpha, 0},
  };
  // The sprite is 20 x 10 around its position. At x = -10 it covers -20..0 and misses the view, at
  // -9 it reaches column 0. On the right, 1034 starts at 1024, just outside, and 1033 still
  // touches column 1023. Vertically, 773 covers 768..778 and misses, 772 reaches 767.
  for (const Case& c : cases) {
    s->setPosition(c.pos);
    s->setOpacity(c.opacity);
    s->setBlendMode(c.blend);
    // The screenshot is taken for its side effect: it draws the scene with the new values, and
    // lastDrawCalls() then reports on that drawing.
    ASSERT_TRUE(director().saveScreenshot(dir.file("shot.png")));
    EXPECT_EQ(director().lastDrawCalls(), c.calls) << c.pos.x << "," << c.pos.y << " opacity " << int(c.opacity);
  }
}

TEST_F(SceneGraphTest, WindowSizedPicturesDrawAtAndAroundOneToOneAndMirrored) {
  // Left half red, right half blue.
  ASSERT_TRUE(saveHalves(dir.file("halves.png"), 1024, 768, {255, 0, 0, 255}, {0, 0, 255, 255}));
  Sprite* s = Sprite::create("halves.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(512, 384);
  scene->addChild(s);
  struct Case {
    float sx, sy;
    bool mirrored;
  } cases[] = {{1, 1, false},         {0.999f, 0.999f, false}, {1.001f, 1.001f, false},
               {0.88f, 0.91f, false}, {-1, 1, true},           {1, -1, false},
               {2, 2, false}};
  for (const Case& c : cases) {
    s->setScale(c.sx, c.sy);
    std::string path = dir.file("full.png");
    ASSERT_TRUE(director().saveScreenshot(path)) << c.sx;
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Both probes are 212 pixels from the centre, so they stay inside their own half at every
    // scale in the table; even at 0.88 a half is about 450 pixels wide.
    SDL_Color l = pixelAt(shot, 300, 384), r = pixelAt(shot, 724, 384);
    // Only a negative x scale swaps the colours. The case with a negative y scale turns the
    // picture upside down, which leaves left and right as they were.
    EXPECT_EQ(l.r, c.mirrored ? 0 : 255) << c.sx << "," << c.sy;
    EXPECT_EQ(r.b, c.mirrored ? 0 : 255) << c.sx << "," << c.sy;
    SDL_FreeSurface(shot);
  }
}

TEST_F(SceneGraphTest, MagnifiedPicturesAreFilteredNotStairStepped) {
  // Left half black, right half white, magnified 17 times as the round
  // fade's overlay is: across the edge the screen passes through greys.
  ASSERT_TRUE(saveHalves(dir.file("edge.png"), 4, 4, {0, 0, 0, 255}, {255, 255, 255, 255}));
  Sprite* s = Sprite::create("edge.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(512, 384);
  s->setScale(17);
  scene->addChild(s);
  struct Case {
    const char* name;
    uint8_t opacity;
    Color3B tint;
  } cases[] = {
      {"opaque", 255, {255, 255, 255}}, {"half faded", 128, {255, 255, 255}}, {"tinted", 255, {255, 128, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->setOpacity(c.opacity);
    s->setColor(c.tint);
    const std::string path = dir.file("edge_shot.png");
    ASSERT_TRUE(director().saveScreenshot(path));
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // The picture spans x 478..546; its middle third is the blend between
    // the two colours' pixel centres.
    const int white = pixelAt(shot, 540, 384).r;
    // White over black at the given opacity leaves the opacity itself in the red channel. The tint
    // keeps red at 255, so it does not change this value.
    EXPECT_NEAR(white, c.opacity, 3);
    int greys = 0, last = -1;
    bool rising = true;
    // Starts and ends 22 pixels from the edge at 512, well inside the picture, so its outer border
    // cannot be mistaken for a grey.
    for (int x = 490; x <= 534; ++x) {
      const int v = pixelAt(shot, x, 384).r;
      // Counts only clear greys. With white at 255 these are 32..223, and a blend over 17 screen
      // pixels climbs by 15 a pixel, which gives about 12 of them. A hard edge gives none.
      if (v > white / 8 && v < white - white / 8) ++greys;
      rising = rising && v >= last;
      last = v;
    }
    EXPECT_GE(greys, 12) << "a hard edge";
    EXPECT_TRUE(rising);
    SDL_FreeSurface(shot);
  }
}

TEST_F(SceneGraphTest, RenderTextureSavesAPngWithAlphaIntoTheWritableFolder) {
  testing_support::writeSolidPng(dir.file("blue.png"), 8, 8, 0, 0, 255);
  Sprite* s = Sprite::create("blue.png");
  ASSERT_NE(s, nullptr);
  // With the anchor at zero the position places the bottom-left corner, so the sprite fills 0..8
  // on both axes of the texture.
  s->setAnchorPoint({0, 0});
  s->setPosition(0, 0);
  scene->addChild(s);
  RenderTexture* rt = RenderTexture::create(16, 16);
  ASSERT_NE(rt, nullptr);
  rt->begin();
  rt->visit(s);
  rt->end();
  ASSERT_TRUE(rt->saveToFile("out.png"));
  SDL_Surface* raw = IMG_Load(dir.file("data/out.png").c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  EXPECT_EQ(img->w, 16);
  // The saved image counts rows from the top, so the 8 x 8 sprite fills columns 0..7 of rows
  // 8..15. The second probe, at (13, 2), was never drawn on and must stay fully transparent.
  SDL_Color in = pixelAt(img, 2, 13);  // bottom-left corner in view rows
  SDL_Color out = pixelAt(img, 13, 2);
  EXPECT_EQ(in.b, 255);
  EXPECT_EQ(in.a, 255);
  EXPECT_EQ(out.a, 0);
  SDL_FreeSurface(img);
}

TEST_F(SceneGraphTest, TextureCacheLoadsOnceAndTracesMisses) {
  testing_support::TraceCapture trace;
  testing_support::writeSolidPng(dir.file("p.png"), 2, 2, 1, 2, 3);
  EXPECT_NE(TextureCache::instance().load("p.png"), nullptr);
  EXPECT_NE(TextureCache::instance().load("p.png"), nullptr);
  // Checked before the missing file is asked for, so the single event belongs to the first load of
  // p.png; the second load came from the cache.
  EXPECT_EQ(trace.named("texture").size(), 1u);
  EXPECT_EQ(trace.named("texture")[0]["file"], "p.png");
  EXPECT_EQ(TextureCache::instance().load("missing.png"), nullptr);
  EXPECT_EQ(Sprite::create("missing.png"), nullptr);
  TextureCache::instance().removeAll();
  EXPECT_EQ(TextureCache::instance().count(), 0u);
}

}  // namespace
