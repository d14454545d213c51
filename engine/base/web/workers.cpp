#include "base/workers.h"

namespace eng {

// A page served without cross-origin isolation has no SharedArrayBuffer, and
// so no threads: the work runs on the main thread.
unsigned workerThreadCount() { return 0; }

}  // namespace eng
