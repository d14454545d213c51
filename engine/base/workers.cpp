/*
 * Reports the core count, or 1 where the library answers 0.
 */
#include "base/workers.h"

#include <algorithm>
#include <thread>

namespace eng {

unsigned workerThreadCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace eng
