/*
 * Builds the shared backend registry on first use, then reuses it.
 */
#include "audio/audio_backends.h"

namespace eng {

AudioBackends& audioBackends() {
  static AudioBackends backends;
  return backends;
}

}  // namespace eng
