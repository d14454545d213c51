// The check for sound files cut short, on any bytes: it reads only what it
// is given and answers one of its two answers.
#include "audio/mixer/mp3_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  const std::string damage = eng::mp3Damage(data, size);
  FUZZ_CHECK(damage.empty() || damage == "the file is cut short");
  return 0;
}
