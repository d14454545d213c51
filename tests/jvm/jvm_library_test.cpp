// Where the Java runtime's library is looked for, and what a machine without
// one is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/jvm/jvm_library.h"

namespace {

using eng::JvmLibrary;

TEST(JvmLibraryTest, JavaHomeComesFirstThenDebiansDefaultThenTheBuildsOwn) {
  const std::string built = "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so";
  struct Case {
    const char* javaHome;
    std::string builtWith;
    std::vector<std::string> paths;
  } cases[] = {
      {"/opt/jdk", built, {"/opt/jdk/lib/server/libjvm.so", "/usr/lib/jvm/default-java/lib/server/libjvm.so", built}},
      {nullptr, built, {"/usr/lib/jvm/default-java/lib/server/libjvm.so", built}},
      {"", built, {"/usr/lib/jvm/default-java/lib/server/libjvm.so", built}},
      {"/usr/lib/jvm/default-java", "", {"/usr/lib/jvm/default-java/lib/server/libjvm.so"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JvmLibrary::candidates(c.javaHome, c.builtWith), c.paths) << (c.javaHome ? c.javaHome : "(unset)");
}

TEST(JvmLibraryTest, WithoutARuntimeTheReasonNamesEveryPlaceTried) {
  std::string why;
  // A library that opens but is not the runtime does not pass for one.
  EXPECT_FALSE(JvmLibrary::open({"/nonexistent/lib/server/libjvm.so", "libz.so.1"}, why));
  EXPECT_NE(why.find("/nonexistent/lib/server/libjvm.so, libz.so.1"), std::string::npos) << why;
  EXPECT_NE(why.find("JAVA_HOME"), std::string::npos) << why;
}

TEST(JvmLibraryTest, TheRuntimeOfThisMachineIsFound) {
  std::string why;
  const JvmLibrary* library = JvmLibrary::get(why);
  ASSERT_TRUE(library) << why;
  EXPECT_TRUE(library->JNI_CreateJavaVM);
  EXPECT_EQ(JvmLibrary::get(why), library) << "opened once";
}

}  // namespace
