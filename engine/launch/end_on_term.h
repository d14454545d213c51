#pragma once

namespace eng {

// SIGTERM ends the program at any time. Left to SDL, the signal becomes a
// quit event that only a window's loop reads, when it next reads events: a
// headless run never ended, nor did a window run busy in a long step. Here
// the signal wakes a thread of its own. In a window it asks the loop to quit,
// as closing the window does, and ends the program itself if that has not
// happened within 2 s (or at a second SIGTERM); headless it ends it at once.
// Call first thing in main(), before SDL starts.
void endOnTerm();

}  // namespace eng
