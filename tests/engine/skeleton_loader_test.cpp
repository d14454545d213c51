// Skeletons read ahead on worker threads must load exactly as they would have
// without it: the same nodes, the same log lines and texture events, in the
// same order, whatever the texture cache held.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/texture.h"
#include "skeleton/skeleton_loader.h"
#include "skeleton/skeleton_node.h"
#include "tests/support/engine_fixture.h"

using namespace eng;

namespace {

class SkeletonLoaderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* f : {"tiny.json", "tiny.atlas", "tiny.png"})
      std::filesystem::copy_file(testing_support::fixturePath(std::string("skeleton/") + f), dir.file(f));
    std::ifstream in(dir.file("tiny.atlas"));
    const std::string atlas((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    write("shared.atlas", atlas);  // the same page picture as tiny.atlas
    auto onPage = [&atlas](const std::string& page) {
      std::string text = atlas;
      return text.replace(text.find("tiny.png"), 8, page);
    };
    write("garbled.atlas", onPage("garbled.png"));
    write("garbled.png", std::string(300, '\x7f'));
    write("lost.atlas", onPage("lost.png"));
    write("cut.atlas", atlas.substr(0, atlas.find("hat_stripped")));
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }

  // Whether each loaded, then the log lines and texture events they gave.
  std::vector<std::string> load(const std::vector<SkeletonFiles>& files) {
    testing_support::TraceCapture trace;
    std::vector<std::string> seen;
    for (const SkeletonFiles& f : files) {
      SkeletonNode* node = SkeletonNode::create(f.json, f.atlas, f.scale);
      seen.push_back(f.json + " " + f.atlas + (node ? " loads" : " fails"));
    }
    for (const auto& event : trace.events()) {
      if (event["ev"] == "log") seen.push_back("log " + event["text"].get<std::string>());
      if (event["ev"] == "texture") seen.push_back("texture " + event["file"].get<std::string>());
    }
    return seen;
  }
};

TEST_F(SkeletonLoaderTest, PrefetchedSkeletonsLoadLogAndTraceAsWithout) {
  const std::vector<SkeletonFiles> files = {
      {"tiny.json", "tiny.atlas", 1}, {"tiny.json", "shared.atlas", 0.5f}, {"tiny.json", "garbled.atlas", 1},
      {"tiny.json", "lost.atlas", 1}, {"tiny.json", "absent.atlas", 1},    {"absent.json", "tiny.atlas", 1},
      {"tiny.json", "cut.atlas", 1},  {"tiny.json", "tiny.atlas", 0},      {"tiny.json", "tiny.atlas", 2},
  };
  const std::vector<std::string> direct = load(files);
  ASSERT_EQ(direct[0], "tiny.json tiny.atlas loads");
  ASSERT_EQ(direct[2], "tiny.json garbled.atlas fails");
  // One texture event, the garbled picture's line and one line for each failure.
  ASSERT_EQ(direct.size(), files.size() + 1 + 7);

  struct Case {
    const char* what;
    bool heldBefore;    // tiny.png in the cache when the prefetch reads
    bool emptiedAfter;  // and taken out again before the loads
  } cases[] = {{"empty cache", false, false}, {"page held", true, false}, {"page held, then dropped", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextureCache::instance().removeAll();
    std::vector<std::string> want = direct;
    if (c.heldBefore && !c.emptiedAfter) {
      ASSERT_NE(TextureCache::instance().load("tiny.png"), nullptr);
      want = load(files);
      ASSERT_EQ(std::count(want.begin(), want.end(), "texture tiny.png"), 0);
    }
    if (c.heldBefore) {
      ASSERT_NE(TextureCache::instance().load("tiny.png"), nullptr);
    }
    {
      // The readers write nothing; what they might would show here or among the loads'.
      testing_support::TraceCapture quiet;
      prefetchSkeletonData(files);
      EXPECT_TRUE(quiet.events().empty()) << quiet.events().front().dump();
    }
    if (c.emptiedAfter) TextureCache::instance().removeAll();
    EXPECT_EQ(load(files), want);
  }
}

// A prefetch is taken once: the same files loaded again are read afresh.
TEST_F(SkeletonLoaderTest, APrefetchedSkeletonIsTakenOnce) {
  prefetchSkeletonData({{"tiny.json", "tiny.atlas", 1}});
  EXPECT_NE(SkeletonNode::create("tiny.json", "tiny.atlas"), nullptr);
  write("tiny.atlas", "");
  testing_support::TraceCapture trace;
  EXPECT_EQ(SkeletonNode::create("tiny.json", "tiny.atlas"), nullptr);
  EXPECT_EQ(trace.named("log").size(), 1u);
}

}  // namespace
