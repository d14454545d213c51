/*
 * Turns SIGTERM into work on an ordinary thread by way of a pipe. The handler writes a byte, and a
 * detached thread blocked on the other end wakes to push SDL's quit event or end the process,
 * which a signal handler could not safely do.
 */
#include "launch/end_on_term.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace eng {

namespace {

pid_t gProgramPid = 0;
int gTermPipe[2] = {-1, -1};

[[noreturn]] void endByTerm() {
  // With the default action back, the process dies of the signal itself; _exit with 143 (128 + 15)
  // is the fallback.
  std::signal(SIGTERM, SIG_DFL);
  kill(gProgramPid, SIGTERM);
  _exit(128 + SIGTERM);
}

void onTerm(int) {
  // A process forked from this one (SDL's message box on X11) ends as usual.
  if (getpid() != gProgramPid) {
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
    return;
  }
  // write() may change errno under the code the signal interrupted.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gTermPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void endOnTerm() {
  gProgramPid = getpid();
  if (pipe2(gTermPipe, O_CLOEXEC) != 0) return;
  struct sigaction action = {};
  action.sa_handler = onTerm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Installed before SDL starts, which then leaves the signal alone.
  if (sigaction(SIGTERM, &action, nullptr) != 0) return;
  std::thread([] {
    char byte = 0;
    ssize_t got = 0;
    do got = read(gTermPipe[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      pollfd again = {gTermPipe[0], POLLIN, 0};
      while (poll(&again, 1, 2000) < 0 && errno == EINTR) {
      }
    }
    endByTerm();
  }).detach();
}

}  // namespace eng
