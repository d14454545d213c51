// The settings store under hard kills: a child process sets and flushes in a
// loop and is killed with SIGKILL at a random moment, again and again on the
// same file. After every kill the store must open as it is (nothing torn, no
// file set aside) and hold exactly what one completed flush wrote: the last
// one the child saw return, or the one after it when the kill came between
// its rename and its report.
//
// MIRABELT_SETTINGS_KILLS sets the number of kills (default 50).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/log.h"
#include "settings/settings.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// What flush number n holds. The payload's length varies so that flushes
// write files of very different sizes, and one key comes and goes.
void writeGeneration(eng::Settings& s, int n) {
  s.setInt("generation", n);
  s.setString("payload", std::string(static_cast<size_t>(n * 7919 % 60000), static_cast<char>('a' + n % 26)));
  s.setFloat("ratio", static_cast<float>(n) / 7.0f);
  s.setBool("even", n % 2 == 0);
  s.setString("third", std::to_string(n / 3));
}

// Empty when the store holds generation n exactly (0: nothing flushed yet),
// else what differs.
std::string differenceFrom(const eng::Settings& s, int n) {
  eng::Settings expected;
  if (n > 0) writeGeneration(expected, n);
  if (s.keys() != expected.keys()) return "keys differ";
  for (const std::string& key : expected.keys()) {
    if (s.getString(key, "\x01") != expected.getString(key, "\x02")) return "\"" + key + "\" differs";
  }
  return "";
}

// The child: continues from what the file holds, reports each flush that
// returned on `report`, never returns.
[[noreturn]] void flushForever(const std::string& path, int report) {
  eng::Settings store;
  store.open(path);
  for (int n = store.getInt("generation", 0) + 1;; ++n) {
    writeGeneration(store, n);
    if (!store.flush()) _exit(3);
    if (write(report, &n, sizeof n) != sizeof n) _exit(4);
  }
}

// Whether a flush's temp file ("settings.json.tmp.*") is in the folder.
bool hasTempFile(const std::string& path) {
  const fs::path store(path);
  for (const auto& entry : fs::directory_iterator(store.parent_path())) {
    if (entry.path().filename().string().rfind(store.filename().string() + ".tmp", 0) == 0) return true;
  }
  return false;
}

int killCount() {
  const char* text = std::getenv("MIRABELT_SETTINGS_KILLS");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 50;
}

TEST(SettingsCrashTest, AStoreKilledMidFlushHoldsTheLastCompletedFlush) {
  eng::setLogToStderr(false);
  testing_support::TempDir dir;
  const std::string path = dir.file("settings.json");
  const int kills = killCount();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int completed = 0;  // the last flush known to have returned
  int midFlush = 0, aheadOfReport = 0;
  for (int kill = 0; kill < kills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      flushForever(path, pipeFds[1]);
    }
    close(pipeFds[1]);

    // Let it finish a few flushes (none, sometimes), then kill it somewhere
    // in the next ones.
    const int reportsFirst = static_cast<int>(random() % 4);
    for (int seen = 0, n = 0; seen < reportsFirst && read(pipeFds[0], &n, sizeof n) == sizeof n; ++seen) completed = n;
    const timespec pause{0, static_cast<long>(random() % 3000000)};
    nanosleep(&pause, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
    for (int n = 0; read(pipeFds[0], &n, sizeof n) == sizeof n;) completed = n;
    close(pipeFds[0]);

    if (hasTempFile(path)) ++midFlush;
    eng::Settings store;
    ASSERT_TRUE(store.open(path)) << "after kill " << kill;
    ASSERT_FALSE(fs::exists(path + ".corrupt")) << "after kill " << kill;
    ASSERT_FALSE(hasTempFile(path));
    const int held = store.getInt("generation", 0);
    ASSERT_TRUE(held == completed || held == completed + 1)
        << "after kill " << kill << " the store holds flush " << held << ", the last that returned is " << completed;
    ASSERT_EQ(differenceFrom(store, held), "") << "after kill " << kill << ", flush " << held;
    if (held == completed + 1) ++aheadOfReport;
    completed = held;
  }
  std::printf("%d kills: %d with a flush under way, %d between a rename and its report, %d flushes completed\n", kills,
              midFlush, aheadOfReport, completed);
  RecordProperty("kills", kills);
  RecordProperty("mid_flush", midFlush);
}

}  // namespace
