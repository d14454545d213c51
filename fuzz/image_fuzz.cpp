// Pictures from any bytes, as the texture cache and particle files decode
// them: each call returns (a picture or a reason), never hangs.
#include <SDL.h>

#include "fuzz/fuzz_support.h"
#include "render/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  std::string why;
  SDL_Surface* surface = eng::decodeImage(data, size, why);
  FUZZ_CHECK(surface != nullptr || !why.empty());
  if (surface) {
    FUZZ_CHECK(surface->w > 0 && surface->h > 0);
    SDL_FreeSurface(surface);
  }
  return 0;
}
