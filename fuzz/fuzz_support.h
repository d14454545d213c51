#pragma once

// Shared pieces of the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// The input as text.
inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Once per process: the engine's log off standard error and a fresh scratch
// folder (removed at exit), which is also the assets folder.
const std::string& scratch();

// Writes bytes to a file in the scratch folder and returns its path.
std::string writeScratch(const std::string& name, std::string_view bytes);

// A file of the source tree, read whole ("" when it cannot be read).
std::string sourceFile(const std::string& relative);

// Stops the run with a message: libFuzzer keeps the input that did it.
[[noreturn]] void fail(const char* what, const char* file, int line);

}  // namespace fuzzing

#define FUZZ_CHECK(cond)                                     \
  do {                                                       \
    if (!(cond)) ::fuzzing::fail(#cond, __FILE__, __LINE__); \
  } while (0)
