#pragma once

namespace eng {

// Hands the pages the allocator holds free back to the system, from every
// arena (glibc keeps freed memory below its heap's top for reuse). Costs a
// walk of the free lists, so it is for moments such as the end of a screen
// change, when a screen's worth of pictures has just been freed.
void releaseFreedMemory();

}  // namespace eng
