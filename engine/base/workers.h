#pragma once

namespace eng {

// How many worker threads the engine may start for work it spreads out (the
// skeleton readers, the picture decoders): the machine's cores on the
// desktop; none in the browser build, which has no threads (base/web).
unsigned workerThreadCount();

}  // namespace eng
