/*
 * Checks the key-value settings store against its real file: typed values, conversions, recovery
 * from damaged files, failed and needless flushes, and use from several threads and processes.
 * Each test gets its own temporary folder and usually opens a second store on the same path to see
 * what truly reached the disk. Values live in memory until flush() writes them. What the store
 * logs and traces is read through a listener that must be installed before the calls it should
 * hear.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/trace.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the text is in the file before a
// store opens it.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Collects trace lines while alive.
class TraceCapture {
 public:
  // The trace calls back with this object's address, so the destructor has to take the listener
  // out again before the object is gone.
  TraceCapture() { eng::Trace::instance().setListener(&TraceCapture::onLine, this); }
  ~TraceCapture() { eng::Trace::instance().setListener(nullptr, nullptr); }
  // Parses the collected lines on demand and returns copies of those whose "ev" field matches, in
  // the order they arrived.
  std::vector<json> events(const std::string& ev) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<json> out;
    for (const auto& line : lines_) {
      json j = json::parse(line);
      if (j["ev"] == ev) out.push_back(j);
    }
    return out;
  }

 private:
  // A static function because the listener is a plain function with a user pointer. Lines may come
  // from several threads, so the list is touched only under the mutex.
  static void onLine(const std::string& line, void* user) {
    auto* self = static_cast<TraceCapture*>(user);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.push_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so the string must be writable and holds the
    // real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "settings.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsTest, ValuesSurviveReopeningAndUnwrittenKeysReadTheirDefaults) {
  {
    eng::Settings s;
    ASSERT_TRUE(s.open(path_));
    s.setBool("Hint_On", true);
    s.setInt("MyMultiLanguageID", 26);
    // Written as a subtraction because 2147483648 does not fit an int as a literal. This is the
    // smallest int, the lower end of what an entry can hold.
    s.setInt("Negative", -2147483647 - 1);
    s.setFloat("Volume", 0.1f);
    s.setString("1000", "caf\xc3\xa9 \"quoted\"\n");
    s.setString("Empty", "");
    s.setInt("Retyped", 5);
    s.setString("Retyped", "now a string");
    ASSERT_TRUE(s.flush());
  }
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_TRUE(s.getBool("Hint_On"));
  EXPECT_EQ(s.getInt("MyMultiLanguageID"), 26);
  EXPECT_EQ(s.getInt("Negative"), std::numeric_limits<int>::min());
  EXPECT_EQ(s.getFloat("Volume"), 0.1f);
  EXPECT_EQ(s.getString("1000"), "caf\xc3\xa9 \"quoted\"\n");
  // An empty string is a stored value. getString() alone could not tell it from a missing key, as
  // both read as "".
  EXPECT_TRUE(s.has("Empty"));
  EXPECT_EQ(s.getString("Retyped"), "now a string");
  // Writing a string under the key replaced the earlier int together with its type, so the number
  // is gone and the caller's default comes back.
  EXPECT_EQ(s.getInt("Retyped", 7), 7);
  // Eight writes but seven keys, since "Retyped" was written twice.
  EXPECT_EQ(s.keys().size(), 7u);

  EXPECT_FALSE(s.has("SpineDataFlag_"));
  EXPECT_FALSE(s.getBool("SpineDataFlag_"));
  EXPECT_TRUE(s.getBool("SpineDataFlag_", true));
  EXPECT_EQ(s.getInt("SpineResetData"), 0);
  EXPECT_EQ(s.getFloat("Nothing", 2.5f), 2.5f);
  EXPECT_EQ(s.getString("Nothing"), "");
  EXPECT_EQ(s.getString("Nothing", "x"), "x");

  // The documented file shape, readable by other tools.
  json file = json::parse(readText(path_));
  EXPECT_EQ(file["MyMultiLanguageID"], (json{{"type", "int"}, {"value", 26}}));
  EXPECT_EQ(file["Hint_On"], (json{{"type", "bool"}, {"value", true}}));
  EXPECT_EQ(file["Volume"]["type"], "float");
  // The file holds the short decimal 0.1. Widening the float to a double would have written
  // 0.10000000149 instead, and this exact comparison would fail.
  EXPECT_EQ(file["Volume"]["value"].get<double>(), 0.1);
}

TEST_F(SettingsTest, ValuesConvertBetweenNumberTypesButNotFromStrings) {
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  s.setBool("b", true);
  s.setInt("i0", 0);
  s.setInt("i", -3);
  s.setFloat("f", 2.75f);
  s.setFloat("fneg", -2.75f);
  s.setFloat("fbig", 1e20f);
  s.setFloat("fnan", std::nanf(""));
  s.setString("s", "12");

  struct Case {
    const char* key;
    bool asBool;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Floats turn into ints by dropping the fraction, so 2.75 gives 2 and -2.75 gives -2. 1e20 is
  // beyond an int and stops at the largest one. Every number other than zero reads as true.
  const Case cases[] = {
      {"b", true, 1, 1.0f, "true"},
      {"i0", false, 0, 0.0f, "0"},
      {"i", true, -3, -3.0f, "-3"},
      {"f", true, 2, 2.75f, "2.75"},
      {"fneg", true, -2, -2.75f, "-2.75"},
      {"fbig", true, std::numeric_limits<int>::max(), 1e20f, "1e+20"},
      // Strings never turn into numbers: the default (here 9 / true / 9.5) comes back.
      {"s", true, 9, 9.5f, "12"},
  };
  // The defaults passed here differ from the stored numbers, so a lookup that wrongly fell back on
  // its default would show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getBool(c.key, true), c.asBool);
    EXPECT_EQ(s.getInt(c.key, 9), c.asInt);
    EXPECT_EQ(s.getFloat(c.key, 9.5f), c.asFloat);
    EXPECT_EQ(s.getString(c.key, "def"), c.asString);
  }
  // The table expects true for "s", which is also the default used there. Asking again with false
  // shows that the answer is the default and not a conversion.
  EXPECT_FALSE(s.getBool("s", false));
  // NaN has no int value to cut or clamp to, so the default is returned.
  EXPECT_EQ(s.getInt("fnan", 4), 4);
}

TEST_F(SettingsTest, NonFiniteFloatsSurviveAFlush) {
  {
    eng::Settings s;
    ASSERT_TRUE(s.open(path_));
    // JSON has no number for NaN or the infinities, so these three need a form of their own in the
    // file that open() accepts again.
    s.setFloat("nan", std::nanf(""));
    s.setFloat("inf", std::numeric_limits<float>::infinity());
    s.setFloat("-inf", -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(s.flush());
  }
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));  // not taken for a damaged file
  // NaN is not equal even to itself, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan(s.getFloat("nan")));
  EXPECT_EQ(s.getFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.getFloat("-inf"), -std::numeric_limits<float>::infinity());
}

TEST_F(SettingsTest, ACrashBeforeTheRenameLeavesTheOldContent) {
  {
    eng::Settings s;
    ASSERT_TRUE(s.open(path_));
    s.setInt("MyMultiLanguageID", 19);
    ASSERT_TRUE(s.flush());
    // Changed but never flushed: lost in the crash.
    s.setInt("MyMultiLanguageID", 54);
  }
  // What an interrupted flush leaves: a half-written temp file beside the old one.
  const std::string stale[] = {"{\"MyMultiLanguageID\": {\"type\": \"int\", \"val", "\x01\x02garbage",
                               "{\"MyMultiLanguageID\": {\"type\": \"int\", \"value\": 26}}"};
  // The third leftover is complete and valid but holds 26. It must be ignored as well, since only
  // the rename makes a flush count, so every round still reads 19. Opening also removes both temp
  // files.
  for (const std::string& tmp : stale) {
    writeText(path_ + ".tmp", tmp);  // the name older builds used
    writeText(path_ + ".tmp.4242.0", tmp);
    eng::Settings s;
    EXPECT_TRUE(s.open(path_));
    EXPECT_EQ(s.getInt("MyMultiLanguageID"), 19);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_FALSE(fs::exists(path_ + ".tmp.4242.0"));
  }
  // The next flush goes through despite the leftover.
  writeText(path_ + ".tmp", "garbage");
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  s.setInt("MyMultiLanguageID", 10);
  ASSERT_TRUE(s.flush());
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
  eng::Settings again;
  ASSERT_TRUE(again.open(path_));
  EXPECT_EQ(again.getInt("MyMultiLanguageID"), 10);
}

TEST_F(SettingsTest, AnUnusableFileIsSetAsideAndTheStoreStartsEmpty) {
  // After the texts that do not parse come valid JSON files of the wrong shape: an array, an entry
  // that is a bare value, a value that does not match its type, an unknown type, 4294967296 (2 to
  // the power 32, too big for an int) and a fraction under "int". The last text is 2 MiB long.
  const std::string damaged[] = {
      "",
      "\xff\xfe not json",
      "{\"Hint_On\": {\"type\": \"bool\", \"value\": tr",
      "[1, 2, 3]",
      "{\"Hint_On\": true}",
      "{\"Hint_On\": {\"type\": \"bool\", \"value\": 1}}",
      "{\"Hint_On\": {\"type\": \"colour\", \"value\": 1}}",
      "{\"Big\": {\"type\": \"int\", \"value\": 4294967296}}",
      "{\"Frac\": {\"type\": \"int\", \"value\": 1.5}}",
      std::string(2u << 20, '['),  // over the cap: refused unread
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 80));
    // Frees the plain ".corrupt" name, which the previous case used; otherwise this file would be
    // set aside under a numbered name.
    fs::remove(path_ + ".corrupt");
    writeText(path_, text);
    TraceCapture trace;
    eng::Settings s;
    // False reports that the content was lost, not that the store is unusable: it is open, empty
    // and ready for new values.
    EXPECT_FALSE(s.open(path_));
    EXPECT_TRUE(s.isOpen());
    EXPECT_TRUE(s.keys().empty());
    EXPECT_FALSE(fs::exists(path_));
    ASSERT_TRUE(fs::exists(path_ + ".corrupt"));
    EXPECT_EQ(readText(path_ + ".corrupt"), text);  // kept as it was
    auto logs = trace.events("log");
    // Exactly one line per damaged file, and it has to mention the name under which the old
    // content was kept.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find(".corrupt"), std::string::npos);
  }
}

TEST_F(SettingsTest, EarlierSetAsideFilesAreKept) {
  writeText(path_ + ".corrupt", "first");
  writeText(path_ + ".corrupt.1", "second");
  writeText(path_, "third");
  eng::Settings s;
  EXPECT_FALSE(s.open(path_));
  EXPECT_EQ(readText(path_ + ".corrupt"), "first");
  EXPECT_EQ(readText(path_ + ".corrupt.1"), "second");
  // The first free name is taken: ".corrupt" and ".corrupt.1" exist, so the file goes to
  // ".corrupt.2" and nothing is overwritten.
  EXPECT_EQ(readText(path_ + ".corrupt.2"), "third");

  // The empty store works as usual afterwards.
  s.setBool("Hint_On", true);
  ASSERT_TRUE(s.flush());
  eng::Settings again;
  EXPECT_TRUE(again.open(path_));
  EXPECT_TRUE(again.getBool("Hint_On"));
}

TEST_F(SettingsTest, AFailedFlushKeepsTheOldFile) {
  eng::Settings closed;
  closed.setInt("x", 1);
  EXPECT_FALSE(closed.flush());  // nothing open

  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  s.setInt("x", 1);
  ASSERT_TRUE(s.flush());
  std::string before = readText(path_);
  // The store's lock cannot be taken: a folder stands in its place.
  fs::remove(path_ + ".lock");
  // A folder cannot be opened for writing as a lock file, so the flush fails before it touches the
  // settings file.
  fs::create_directory(path_ + ".lock");
  s.setInt("x", 2);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(readText(path_), before);
  EXPECT_EQ(s.getInt("x"), 2);  // still in memory

  eng::Settings missingFolder;
  // The result is not checked, as the point is the flush: it must report failure when its folder
  // does not exist.
  missingFolder.open((dir_ / "no-such-folder" / "settings.json").string());
  missingFolder.setInt("x", 1);
  EXPECT_FALSE(missingFolder.flush());
}

// Screens flush after every write, most often of values the file holds
// already; those flushes write nothing (each write costs two syncs). The
// rename gives every written file a new inode.
TEST_F(SettingsTest, AFlushWithNothingNewWritesNothing) {
  // Gives 0 when the file is missing. A changed number means that the file was replaced by a
  // rename, an unchanged one that no flush wrote.
  auto inode = [this] {
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  ino_t last = 0;
  {
    eng::Settings s;
    ASSERT_TRUE(s.open(path_));
    // An empty store still has something to write when there is no file yet, so this first flush
    // is not skipped.
    ASSERT_TRUE(s.flush());  // a fresh store makes its file
    last = inode();
    ASSERT_NE(last, ino_t{0});
    s.setInt("x", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_NE(inode(), last);
    last = inode();
    ASSERT_TRUE(s.flush());
    s.setInt("x", 1);
    ASSERT_TRUE(s.flush());
    // Covers two cases at once: a flush straight after another, and a flush after setting the
    // value that was already there.
    EXPECT_EQ(inode(), last) << "nothing new";
  }
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(inode(), last) << "nothing new since it was read";

  // A flush that failed wrote nothing: the next one writes, unless the value
  // went back to what the file holds.
  fs::remove(path_ + ".lock");
  fs::create_directory(path_ + ".lock");
  s.setInt("x", 2);
  EXPECT_FALSE(s.flush());
  s.setInt("x", 1);
  // Succeeds although the lock still cannot be taken, because x is back at the 1 in the file and
  // there is nothing to write.
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(inode(), last);
  s.setInt("x", 3);
  EXPECT_FALSE(s.flush());
  fs::remove(path_ + ".lock");
  // No value is set between the failed flush and this one, so the change to 3 must still count as
  // unwritten after the failure.
  ASSERT_TRUE(s.flush());
  EXPECT_NE(inode(), last);
  eng::Settings again;
  ASSERT_TRUE(again.open(path_));
  EXPECT_EQ(again.getInt("x"), 3);
}

TEST_F(SettingsTest, SetsAndFlushesAreTraced) {
  TraceCapture trace;
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  s.setBool("isAdColonyAdAvailable", true);
  s.setInt("SpineResetData", 1000);
  s.setFloat("Volume", 0.5f);
  s.setString("Name", "Ant");
  s.flush();

  auto sets = trace.events("settings.set");
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0]["key"], "isAdColonyAdAvailable");
  EXPECT_EQ(sets[0]["value"], json(true));
  EXPECT_EQ(sets[1]["value"], json(1000));
  // The JSON library treats 1000 and 1000.0 as equal, so the comparison above would not notice an
  // int traced as a float.
  EXPECT_TRUE(sets[1]["value"].is_number_integer());
  EXPECT_EQ(sets[2]["value"], json(0.5));
  EXPECT_EQ(sets[3]["value"], json("Ant"));
  auto flushes = trace.events("settings.flush");
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(flushes[0].size(), 2u);  // "t" and "ev" only
}

TEST_F(SettingsTest, ConcurrentWritersAndFlushesLoseNothing) {
  eng::setLogToStderr(false);
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  constexpr int kKeys = 300;
  // Each thread uses its own prefix, so the two never write the same key and every value can be
  // checked afterwards. The writer flushes at i = 0, 50 and so on up to 250, in the middle of the
  // other thread's writes.
  auto writer = [&s](const std::string& prefix) {
    for (int i = 0; i < kKeys; ++i) {
      s.setInt(prefix + std::to_string(i), i);
      s.setString(prefix + "last", std::to_string(i));
      if (i % 50 == 0) s.flush();
      (void)s.getInt(prefix + "last");
    }
    s.flush();
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  // The main thread reads while the others write.
  for (int i = 0; i < 1000; ++i) (void)s.keys();
  // Both threads use the store by reference and must be finished before the last flush and before
  // it goes out of scope.
  a.join();
  b.join();
  ASSERT_TRUE(s.flush());
  eng::setLogToStderr(true);

  eng::Settings again;
  ASSERT_TRUE(again.open(path_));
  // Each thread leaves 300 numbered keys and one "last" key, so 2 * 300 + 2 = 602.
  EXPECT_EQ(again.keys().size(), static_cast<size_t>(2 * kKeys + 2));
  for (int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(again.getInt(std::string("a").append(std::to_string(i)), -1), i);
    ASSERT_EQ(again.getInt(std::string("b").append(std::to_string(i)), -1), i);
  }
  EXPECT_EQ(again.getString("alast"), std::to_string(kKeys - 1));
}

// A file with damaged entries among good ones: the good ones stay (and are
// written back at once), the file is set aside as it was, and the one log
// line names what was dropped.
TEST_F(SettingsTest, ADamagedEntryCostsOnlyItself) {
  struct Case {
    std::string text;
    std::vector<std::string> kept;
    std::string named;  // in the log line
  };
  // In the second text the damaged entries appear as Hint_On, then Big, while the log line is
  // expected to list them sorted by name. The first text has only one, which is worded in the
  // singular.
  const std::vector<Case> cases = {
      {R"({"Ok": {"type": "int", "value": 1}, "Bad": {"type": "string", "value": 2}})",
       {"Ok"},
       "a damaged entry \"Bad\"; "},
      {R"({"MyMultiLanguageID": {"type": "int", "value": 19}, "Hint_On": true,)"
       R"( "Volume": {"type": "float", "value": 0.5}, "Big": {"type": "int", "value": 4294967296}})",
       {"MyMultiLanguageID", "Volume"},
       "2 damaged entries (\"Big\", \"Hint_On\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove(path_ + ".corrupt");
    fs::remove(path_);
    writeText(path_, c.text);
    TraceCapture trace;
    {
      eng::Settings s;
      // False because something was dropped, even though the store is not empty: the entries in
      // kept are there.
      EXPECT_FALSE(s.open(path_));
      EXPECT_EQ(s.keys(), c.kept);
    }
    EXPECT_EQ(readText(path_ + ".corrupt"), c.text);
    auto logs = trace.events("log");
    ASSERT_EQ(logs.size(), 1u);
    const std::string line = logs[0]["text"];
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    EXPECT_NE(line.find(".corrupt"), std::string::npos) << line;
    // Without a flush of its own, the next run finds the kept entries.
    eng::Settings again;
    // True this time: the file now holds only the kept entries, so nothing is left to complain
    // about.
    ASSERT_TRUE(again.open(path_));
    EXPECT_EQ(again.keys(), c.kept);
  }
  eng::Settings again;
  ASSERT_TRUE(again.open(path_));
  // The loop leaves the file of its last case behind, so these values show that the kept entries
  // are whole and not merely listed.
  EXPECT_EQ(again.getInt("MyMultiLanguageID"), 19);
  EXPECT_EQ(again.getFloat("Volume"), 0.5f);
}

// Two copies of the app on one data folder, each flushing its own store in a
// loop, while this process reads the file: every read finds a whole store,
// every flush succeeds, and no temp file is left behind.
TEST_F(SettingsTest, TwoProcessesFlushingOneStoreNeverShowAPartialFile) {
  eng::setLogToStderr(false);
  constexpr int kFlushes = 150;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Opened after the fork so that each process has a store of its own and they meet only at
      // the file. The child must leave through _exit; returning would run the rest of the test and
      // the removal of the folder a second time.
      eng::Settings s;
      s.open(path_);
      for (int i = 0; i < kFlushes; ++i) {
        s.setInt("writer", writer);
        // The length varies between 1 and 4000, and the writers are offset from each other: at i =
        // 0 they write 1 and 978 characters. Mixed or cut content would therefore not parse.
        s.setString("payload", std::string(static_cast<size_t>(1 + (i * 131 + writer * 977) % 4000), 'x'));
        s.setInt("n", i);
        if (!s.flush()) _exit(3);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  std::vector<int> status(children.size(), -1);
  // Collects each child that has ended, without waiting, and reports whether one is still running.
  // A status of -1 marks a child not collected yet, so none is waited for twice.
  auto running = [&] {
    for (size_t i = 0; i < children.size(); ++i) {
      int st = 0;
      if (status[i] == -1 && waitpid(children[i], &st, WNOHANG) == children[i]) status[i] = st;
    }
    return std::count(status.begin(), status.end(), -1) > 0;
  };
  int reads = 0;
  while (running()) {
    if (!fs::exists(path_)) {
      // The file may be missing only until the first flush. After that each rename replaces it in
      // one step, so there is no moment without a file.
      ASSERT_EQ(reads, 0) << "the file went missing";  // before the first flush only
      continue;
    }
    const std::string text = readText(path_);
    // With exceptions switched off a parse failure gives a discarded value, which is not an
    // object, so the next line reports it along with the text.
    json root = json::parse(text, nullptr, false);
    // Each writer sets its three keys before its first flush, so every whole file has exactly
    // "writer", "payload" and "n".
    ASSERT_TRUE(root.is_object() && root.contains("payload") && root.size() == 3)
        << "read " << reads << ": " << text.size() << " bytes: " << text.substr(0, 80);
    ++reads;
  }
  eng::setLogToStderr(true);
  for (int st : status) {
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << "a flush failed";
  }
  // Without a single read the loop above would have proved nothing.
  EXPECT_GT(reads, 0);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // The lock file may stay behind, but a temp file may not.
    EXPECT_TRUE(name == "settings.json" || name == "settings.json.lock") << name;
  }
  eng::Settings s;
  ASSERT_TRUE(s.open(path_));
  // Both writers end on i = 149, so the file holds that number whichever of them flushed last.
  EXPECT_EQ(s.getInt("n"), kFlushes - 1);
}

}  // namespace
