// Files that are not regular files or are over their kind's cap: the one
// reader refuses them at once with the reason (a FIFO without a writer is
// not waited on, /dev/zero is not read), and every reader of assets and
// scripts names the file in one log line instead of aborting.
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "particles/particle_system.h"
#include "plist/plist.h"
#include "render/texture.h"
#include "runner/runner.h"
#include "skeleton/skeleton_loader.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// An existing file is emptied first, and size 0 still creates the file, which the empty case below
// relies on.
void writeBytes(const std::string& path, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << std::string(size, '[');
}

// Each path goes through both readFileBytes and checkReadableFile, which have to agree on whether
// it is readable.
TEST(FilesTest, OnlyRegularFilesWithinTheirCapAreRead) {
  testing_support::TempDir dir;
  // The two boundary files are sized from the cap itself, one byte apart, but the expected text
  // spells out 1 MiB. Changing the Settings cap therefore means changing that text too.
  const size_t cap = eng::fileCap(eng::FileKind::Settings);
  writeBytes(dir.file("at_cap"), cap);
  writeBytes(dir.file("over_cap"), cap + 1);
  writeBytes(dir.file("empty"), 0);
  fs::create_directory(dir.file("folder"));
  // Nothing opens the FIFO for writing, so a reader that did a plain blocking open before checking
  // the type would hang the test here instead of failing it.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
  fs::create_symlink(dir.file("folder"), dir.file("link_to_folder"));
  struct Case {
    std::string path;
    std::string why;  // empty: read
    // Compared only when the file is read; the refused cases leave it at 0.
    size_t size;
  };
  const std::vector<Case> cases = {
      {dir.file("at_cap"), "", cap},
      {dir.file("empty"), "", 0},
      {dir.file("over_cap"), "is larger than 1 MiB", 0},
      {dir.file("folder"), "is a folder, not a file", 0},
      {dir.file("link_to_folder"), "is a folder, not a file", 0},
      {dir.file("fifo"), "is not a regular file", 0},
      {"/dev/zero", "is not a regular file", 0},
      {dir.file("missing"), "cannot be opened (No such file or directory)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    // The reason starts empty for each case, so the comparison below also proves that a successful
    // read leaves it empty.
    auto bytes = eng::readFileBytes(c.path, eng::FileKind::Settings, &why);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(eng::checkReadableFile(c.path, eng::FileKind::Settings), c.why.empty());
    ASSERT_EQ(bytes.has_value(), c.why.empty());
    if (bytes) {
      EXPECT_EQ(bytes->size(), c.size);
    }
  }
  // The caps of the kinds that hold whole files in memory.
  EXPECT_EQ(eng::fileCap(eng::FileKind::Asset), size_t{64} << 20);
  EXPECT_EQ(eng::fileCap(eng::FileKind::Document), size_t{8} << 20);
  EXPECT_EQ(eng::fileCap(eng::FileKind::Script), size_t{16} << 20);
  EXPECT_EQ(eng::fileCap(eng::FileKind::HostFile), size_t{1} << 20);
}

// Here the caller has already opened the descriptor, and /dev/zero is not turned away for its type
// as it is by path. Its data never ends, so only the cap stops the read.
TEST(FilesTest, AStreamIsReadToItsCapAndNoFurther) {
  for (const std::string& source : {std::string("/dev/zero"), std::string("small")}) {
    SCOPED_TRACE(source);
    testing_support::TempDir dir;
    // 1000 bytes is well under the 1 MiB cap, so this stream ends by itself and must come back
    // whole.
    if (source == "small") writeBytes(dir.file("small"), 1000);
    const int fd = ::open(source == "small" ? dir.file("small").c_str() : source.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string why;
    auto bytes = eng::readStream(fd, eng::FileKind::Settings, &why);
    ::close(fd);
    if (source == "small") {
      ASSERT_TRUE(bytes) << why;
      EXPECT_EQ(bytes->size(), 1000u);
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_EQ(why, "is larger than 1 MiB");
    }
  }
}

class FileReadersTest : public testing_support::EngineTest {
 protected:
  // Makes `name` in the assets folder a folder (kind 0) or a FIFO (kind 1).
  void makeUnreadable(const std::string& name, int kind) {
    // The error code overload keeps remove_all from throwing. Clearing the name matters on the
    // second pass, when the folder of the first still holds it and mkfifo would fail.
    std::error_code ec;
    fs::remove_all(dir.file(name), ec);
    if (kind == 0) {
      ASSERT_TRUE(fs::create_directory(dir.file(name)));
    } else {
      ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0644), 0);
    }
  }
  // The log lines that name `name`.
  static int linesNaming(const testing_support::TraceCapture& trace, const std::string& name) {
    int n = 0;
    // Each matching line adds one, however often the name occurs in it.
    for (const auto& e : trace.named("log")) n += e["text"].get<std::string>().find(name) != std::string::npos;
    return n;
  }
};

TEST_F(FileReadersTest, EveryAssetReaderRefusesAFolderOrAFifoWithOneLine) {
  const std::string fixtures = testing_support::fixturePath("skeleton/");
  // These intact files partner the broken one in the skeleton cases, so a failed load can only
  // come from the file under test.
  for (const char* f : {"tiny.json", "tiny.atlas", "tiny.png"}) fs::copy_file(fixtures + f, dir.file(f));
  // Both passes use the same names and expect a log line each time, so a reader that remembered
  // the first failure and stayed silent would fail the second pass.
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "a folder" : "a FIFO");
    const std::string reason = kind == 0 ? "is a folder, not a file" : "is not a regular file";
    {
      makeUnreadable("picture.png", kind);
      // The capture starts after the file is set up and lasts for this block, so the count covers
      // one reader alone.
      testing_support::TraceCapture trace;
      EXPECT_EQ(eng::TextureCache::instance().load("picture.png"), nullptr);
      ASSERT_EQ(trace.named("log").size(), 1u);
      EXPECT_EQ(trace.named("log")[0]["text"], "texture: cannot load \"picture.png\": " + reason);
    }
    {
      makeUnreadable("strings.plist", kind);
      testing_support::TraceCapture trace;
      EXPECT_FALSE(eng::loadPlistAsset("strings.plist"));
      EXPECT_EQ(trace.named("log").size(), 1u);
      EXPECT_EQ(linesNaming(trace, "strings.plist"), 1);
    }
    {
      makeUnreadable("sky.plist", kind);
      testing_support::TraceCapture trace;
      EXPECT_EQ(eng::ParticleSystem::create("sky.plist"), nullptr);
      EXPECT_EQ(trace.named("log").size(), 1u);
      EXPECT_EQ(linesNaming(trace, "sky.plist"), 1);
    }
    for (const char* broken : {"broken.json", "broken.atlas"}) {
      makeUnreadable(broken, kind);
      const bool json = std::string(broken) == "broken.json";
      testing_support::TraceCapture trace;
      // One argument is broken per turn: first broken.json with tiny.atlas, then tiny.json with
      // broken.atlas.
      EXPECT_EQ(eng::loadSkeletonData(json ? broken : "tiny.json", json ? "tiny.atlas" : broken, 1), nullptr);
      ASSERT_EQ(trace.named("log").size(), 1u);
      EXPECT_NE(trace.named("log")[0]["text"].get<std::string>().find(reason), std::string::npos)
          << trace.named("log")[0]["text"];
      EXPECT_EQ(linesNaming(trace, broken), 1);
    }
  }
}

// Unlike the asset readers above, loadScript hands its message back through the string argument,
// with the path quoted in full.
TEST_F(FileReadersTest, AScriptThatIsNoRegularFileIsAnError) {
  fs::create_directory(dir.file("scripts"));
  ASSERT_EQ(mkfifo(dir.file("fifo.script").c_str(), 0644), 0);
  struct Case {
    std::string name, error;
  };
  const std::vector<Case> cases = {
      {dir.file("scripts"), "the script file '" + dir.file("scripts") + "' is a folder, not a file"},
      {dir.file("fifo.script"), "the script file '" + dir.file("fifo.script") + "' is not a regular file"},
      {"/dev/zero", "the script file '/dev/zero' is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::loadScript(c.name, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
