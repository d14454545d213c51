// Every file the asset generator made loads through the engine as what its
// name says it is.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "particles/particle_system.h"
#include "plist/plist.h"
#include "render/texture.h"
#include "skeleton/skeleton_node.h"
#include "tests/support/engine_fixture.h"
#include "video/ffmpeg/ffmpeg_video_decoder.h"

namespace {

using testing_support::sourcePath;

// One row of the manifest: an asset name and the kind that decides which test loads it.
struct Entry {
  std::string file, kind;
};

// An unreadable manifest gives an empty list, while broken JSON or a row without "file" or "kind"
// throws from parse or at().
std::vector<Entry> manifest() {
  auto text = eng::readFileBytes(sourcePath("assets/manifest.json"));
  std::vector<Entry> out;
  if (!text) return out;
  for (const auto& e : nlohmann::json::parse(text->begin(), text->end()))
    out.push_back({e.at("file").get<std::string>(), e.at("kind").get<std::string>()});
  return out;
}

class AssetsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Files::instance().setAssetsDir(sourcePath("assets"));
    entries = manifest();
    // The tests loop over the entries, so an empty list would let many of them pass without
    // loading anything. A fatal failure here keeps the test body from running.
    ASSERT_FALSE(entries.empty());
  }
  // Keeps manifest order. A kind that no row carries gives an empty list, so a misspelt name here
  // would make a loop check nothing.
  std::vector<std::string> ofKind(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.kind == kind) out.push_back(e.file);
    return out;
  }
  std::vector<Entry> entries;
};

TEST_F(AssetsTest, TheManifestListsEveryFileOnce) {
  std::set<std::string> seen;
  for (const auto& e : entries) {
    // The second part of insert's result is false for a name already in the set, which is how a
    // duplicate row shows up.
    EXPECT_TRUE(seen.insert(e.file).second) << e.file;
    EXPECT_TRUE(eng::Files::instance().assetExists(e.file)) << e.file;
  }
  std::map<std::string, size_t> counts;
  for (const auto& e : entries) ++counts[e.kind];
  // Pictures have a lower bound and may grow freely. Videos, fonts and particles are counted
  // exactly, so adding one means changing its number here.
  EXPECT_GE(counts["picture"], 150u);
  EXPECT_EQ(counts["video"], 14u);
  EXPECT_EQ(counts["font"], 3u);
  EXPECT_EQ(counts["particle"], 2u);
  // Compares only how many there are; that each skeleton has its own atlas is checked by loading
  // the pairs below.
  EXPECT_EQ(counts["skeleton"], counts["atlas"]);
}

TEST_F(AssetsTest, PicturesDecode) {
  for (const auto& file : ofKind("picture")) {
    eng::Texture* t = eng::TextureCache::instance().load(file);
    // Fatal rather than expected, because the next line reads through the pointer.
    ASSERT_NE(t, nullptr) << file;
    EXPECT_GT(t->width(), 0) << file;
  }
  eng::Texture* bg = eng::TextureCache::instance().load("main_Desert_Animal_Bg.png");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->width(), 1024);
  EXPECT_EQ(bg->height(), 768);
}

TEST_F(AssetsTest, SkeletonsLoadWithTheirAtlasesAndShadowsShareTheirAnimations) {
  for (const auto& json : ofKind("skeleton")) {
    // Cuts the five characters of ".json", so Parrot.json becomes Parrot and its atlas
    // Parrot.atlas.
    std::string base = json.substr(0, json.size() - 5);
    eng::SkeletonNode* node = eng::SkeletonNode::create(json, base + ".atlas", 1.0f);
    ASSERT_NE(node, nullptr) << json;
    EXPECT_FALSE(node->animationNames().empty()) << json;
    // The length test comes first because the subtraction is unsigned and would wrap on a short
    // name. It also demands at least one character before the suffix: Fox_Shadow would give the
    // figure Fox.
    if (base.size() > 7 && base.compare(base.size() - 7, 7, "_Shadow") == 0) {
      std::string figure = base.substr(0, base.size() - 7);
      eng::SkeletonNode* fig = eng::SkeletonNode::create(figure + ".json", figure + ".atlas", 1.0f);
      ASSERT_NE(fig, nullptr) << figure;
      // Compares whole lists, so the names must agree in order and in letter case as well.
      EXPECT_EQ(node->animationNames(), fig->animationNames()) << base;
    }
  }
  // Exact lists for four figures. Renaming, adding or reordering an animation in one of these
  // skeletons fails the test, and case matters: girl has "idle" but boy has "Idle".
  struct Named {
    const char* base;
    std::vector<std::string> names;
  } named[] = {
      {"Parrot", {"Idle", "Fly_In", "Tap_1", "Tap_2", "Tap_3", "Idle_EB", "Down", "Left", "Right"}},
      {"Camel_Cutting_PSD", {"Idle", "Walk", "Tap_1", "Tap_2", "Tap_3", "Idle_EB", "Down", "Left", "Right"}},
      {"girl", {"idle", "clap_happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "jump"}},
      {"boy", {"Idle", "Happy", "say_yes", "cute_smile", "look_around", "wave", "Dance", "walk"}},
  };
  for (const auto& n : named) {
    eng::SkeletonNode* s =
        eng::SkeletonNode::create(std::string(n.base) + ".json", std::string(n.base) + ".atlas", 1.0f);
    ASSERT_NE(s, nullptr) << n.base;
    EXPECT_EQ(s->animationNames(), n.names) << n.base;
  }
  for (const char* animal : {"ant", "Camel", "Donkey", "Eagle", "Fox", "iguana", "mouse", "ostrich", "Owl", "Quail",
                             "Snake", "Spider", "Turkey", "Vulture"}) {
    eng::SkeletonNode* s =
        eng::SkeletonNode::create(std::string(animal) + ".json", std::string(animal) + ".atlas", 1.0f);
    ASSERT_NE(s, nullptr) << animal;
    int idles = 0, taps = 0;
    for (const auto& name : s->animationNames()) {
      // The search is case sensitive and matches anywhere in the name, so "Idle" would not count
      // but any name containing "idle" does. Each match adds 1 as a bool.
      idles += name.find("idle") != std::string::npos;
      taps += name.find("tap") != std::string::npos;
    }
    EXPECT_GE(idles, 2) << animal;
    EXPECT_GE(taps, 2) << animal;
  }
}

TEST_F(AssetsTest, ParticleFilesLoad) {
  for (const auto& file : ofKind("particle")) {
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    EXPECT_NE(p, nullptr) << file;
  }
}

TEST_F(AssetsTest, SoundsDecode) {
  // The dummy driver lets the mixer open on a machine without a sound device; the last argument
  // overrides a value already set.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  // Must be open before loading, since Mix_LoadWAV converts each sound to the format given here.
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  for (const auto& file : ofKind("sound")) {
    Mix_Chunk* chunk = Mix_LoadWAV(eng::Files::instance().assetPath(file).c_str());
    EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
    if (chunk) {
      // The length is in bytes after conversion. At 22050 Hz, 16 bit and one channel, 1000 bytes
      // are 500 samples, or about 23 ms, which rules out an all but empty sound.
      EXPECT_GT(chunk->alen, 1000u) << file;
      // Chunks are freed while the mixer is still open, before the shutdown below.
      Mix_FreeChunk(chunk);
    }
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(AssetsTest, VideosOpenAndGiveFrames) {
  for (const auto& file : ofKind("video")) {
    eng::FfmpegVideoDecoder decoder;
    ASSERT_TRUE(decoder.open(eng::Files::instance().assetPath(file))) << file;
    // Longer than a second, so the frame asked for next lies inside the video and not past its
    // end.
    EXPECT_GT(decoder.duration(), 1.0) << file;
    EXPECT_NE(decoder.frameAt(1.0), nullptr) << file;
  }
}

TEST_F(AssetsTest, FontsOpen) {
  // Initialises the font library only if it is not yet running, so this works whether or not
  // something earlier started it.
  ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
  for (const auto& file : ofKind("font")) {
    TTF_Font* f = TTF_OpenFont(eng::Files::instance().assetPath(file).c_str(), 24);
    ASSERT_NE(f, nullptr) << file << ": " << TTF_GetError();
    // A font can open and still lack basic letters, so one plain glyph is looked up too.
    EXPECT_TRUE(TTF_GlyphIsProvided32(f, 'A')) << file;
    TTF_CloseFont(f);
  }
}

TEST_F(AssetsTest, EveryLocalisedTextHasAnEntryForEveryLanguage) {
  auto dict = eng::loadPlistAsset("MultiLanguage.plist");
  ASSERT_TRUE(dict.has_value());
  ASSERT_TRUE(dict->isDict());
  for (const auto& [key, value] : dict->asDict()) {
    ASSERT_TRUE(value.isArray()) << key;
    // Language ids 0 to 54 index these arrays. A shorter one would make lookups for the last
    // languages fall back to showing the key.
    EXPECT_EQ(value.size(), 55u) << key;
  }
}

}  // namespace
