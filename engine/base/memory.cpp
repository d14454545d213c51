/*
 * Asks glibc to trim its heaps; with other C libraries it does nothing.
 */
#include "base/memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace eng {

void releaseFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace eng
