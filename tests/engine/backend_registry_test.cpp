// The registry the launcher chooses --host and --audio backends from.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/backend_registry.h"

namespace {

using Registry = eng::BackendRegistry<std::function<int()>>;

// Builds an entry whose open returns a fixed number, so a test can tell which registration it was
// handed by calling it.
Registry::Entry entry(const char* name, int value, bool headless = false, bool window = false) {
  Registry::Entry e;
  e.name = name;
  e.open = [value] { return value; };
  e.headlessDefault = headless;
  e.windowDefault = window;
  return e;
}

TEST(BackendRegistryTest, NamesInRegistrationOrderAsAlternatives) {
  Registry r;
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(r.names(), "");
  const char* expected[] = {"scripted", "scripted or desktop", "scripted, desktop or jvm"};
  const char* names[] = {"scripted", "desktop", "jvm"};
  // After pass i the registry holds i + 1 entries. Only the last two names are joined by "or", so
  // the comma first shows up with the third.
  for (int i = 0; i < 3; ++i) {
    r.add(entry(names[i], i));
    EXPECT_EQ(r.names(), expected[i]);
  }
}

TEST(BackendRegistryTest, DefaultsPerRunAndReplacementByName) {
  Registry r;
  r.add(entry("scripted", 1, true, false));
  r.add(entry("desktop", 2, false, true));
  ASSERT_NE(r.defaultFor(false), nullptr);
  EXPECT_EQ(r.defaultFor(false)->name, "scripted");
  EXPECT_EQ(r.defaultFor(true)->name, "desktop");
  // Registered again, a name keeps its place and takes the new entry.
  r.add(entry("scripted", 3, true, true));
  EXPECT_EQ(r.names(), "scripted or desktop");
  EXPECT_EQ(r.find("scripted")->open(), 3);
  // Both entries now claim the windowed default. The one standing first wins, and "scripted" kept
  // the first place when it was replaced.
  EXPECT_EQ(r.defaultFor(true)->name, "scripted");
  EXPECT_EQ(r.find("none"), nullptr);
}

TEST(BackendRegistryTest, ABackendNotInTheBuildIsKnownButNeverTheDefault) {
  Registry r;
  Registry::Entry missing;
  missing.name = "jvm";
  missing.missingReason = "no JDK";
  // With both flags set and the first place in the list, this entry would win either default on
  // order alone. Its open is left empty, and the default has to pass over it to "scripted", while
  // find and names still report it.
  missing.headlessDefault = missing.windowDefault = true;
  r.add(missing);
  r.add(entry("scripted", 1, true, true));
  ASSERT_NE(r.find("jvm"), nullptr);
  EXPECT_FALSE(r.find("jvm")->open);
  EXPECT_EQ(r.find("jvm")->missingReason, "no JDK");
  EXPECT_EQ(r.defaultFor(false)->name, "scripted");
  EXPECT_EQ(r.names(), "jvm or scripted");
}

}  // namespace
