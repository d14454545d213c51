/*
 * Gives the fuzz targets a throwaway folder, file access and a way to stop on a failed check. The
 * folder is made on the first call to scratch() and shared by the whole process; writeScratch()
 * goes through that call, so it needs no setup before it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "base/log.h"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

std::string makeScratch() {
  eng::setLogToStderr(false);
  std::string pattern = (fs::temp_directory_path() / "mirabelt-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder's path afterwards.
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  // Static because the exit handler can capture nothing. It is built before the handler is
  // registered, so it is destroyed only after the handler has run.
  static std::string removeAtExit;
  removeAtExit = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(removeAtExit, ec);
  });
  eng::Files::instance().setAssetsDir(pattern);
  eng::Files::instance().setWritableDir(pattern);
  return pattern;
}

}  // namespace

const std::string& scratch() {
  static const std::string dir = makeScratch();
  return dir;
}

std::string writeScratch(const std::string& name, std::string_view bytes) {
  std::string path = scratch() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write the scratch file", __FILE__, __LINE__);
  return path;
}

std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(MIRABELT_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace fuzzing
