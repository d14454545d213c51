/*
 * Drives the app in a window by turning elapsed real time into a whole number of fixed-length
 * frames. run() launches, then alternates step() and sleep until the run is over, and finishes.
 * Each step() first handles the window's events, then runs the frames that are due through
 * frame(), which feeds held-back input, host deliveries and script commands to the app before the
 * Director's main loop. Input given to the app is also passed to the recorder, so the same order
 * can be replayed. quit_ and done_ end the run from the window's side and the script's side.
 */
#include "desktop/desktop_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/log.h"
#include "core/director/director.h"
#include "core/input/event_dispatcher.h"
#include "desktop/desktop_message_boxes.h"
#include "desktop/desktop_window.h"
#include "platform/application.h"
#include "render/render_device.h"

namespace eng {

namespace {

enum Phase { kBegan, kMoved, kEnded };

// The keys that stand for the phone's back key; the app gets no other key,
// so a child's hands on the keyboard cannot leave a screen.
bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

DesktopClock DesktopClock::real() {
  return {[] {
            using namespace std::chrono;
            // The steady clock does not jump when the system time is changed, so frame timing is
            // unaffected by that.
            return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }};
}

DesktopLoop::DesktopLoop(DesktopWindow& window, Runner& runner, Application& app, DesktopClock clock)
    : window_(window), runner_(runner), app_(app), clock_(std::move(clock)) {}

DesktopLoop::~DesktopLoop() {
  // Covers a caller that drives step() itself and leaves without finish(); the hooks and the
  // overlay hold this object and must be removed before it goes.
  if (launched_ && !finished_) finish();
}

double DesktopLoop::interval() const {
  double i = Director::instance().getAnimationInterval();
  // Guards the divisions by the interval elsewhere: a zero or negative setting falls back to 60
  // frames per second.
  return i > 0 ? i : 1.0 / 60.0;
}

bool DesktopLoop::record(const std::string& path, std::string& error) {
  const RunnerOptions& o = runner_.options();
  std::string header = "# A session recorded in the window. Replay it with the options\n#   --headless --script " +
                       path + " --view " + std::to_string(o.viewWidth) + "x" + std::to_string(o.viewHeight) +
                       " --lang " + o.language + " --seed " + std::to_string(o.seed.value_or(0)) +
                       "\n# and a data folder holding the settings the session started with.\n";
  if (!recorder_.open(path, header, error)) return false;
  // The callback captures this, so finish() has to clear it again.
  if (runner_.hooks().watchAnswers)
    runner_.hooks().watchAnswers(
        [this](const std::string& method, const std::string& text) { recorder_.answer(method, text); });
  return true;
}

bool DesktopLoop::launch(const std::vector<ScriptCommand>& script) {
  Director& d = Director::instance();
  // Statistics first, message boxes second, so an open box covers the statistics.
  d.setOverlay([this](RenderDevice& device) {
    if (Director::instance().isDisplayStats()) stats_.draw(device, interval());
    if (boxes_) boxes_->draw(device);
  });
  // Set before the launch is tried, so that the destructor also finishes a run whose launch
  // failed.
  launched_ = true;
  size_t played = 0;
  if (!runner_.launch(app_, script, played)) return false;
  script_ = script;
  // The runner may already have played the first commands while launching; the window goes on
  // after them.
  next_ = played;
  hasScript_ = !script.empty();
  // A program that names its window keeps that name.
  if (window_.title().empty()) window_.setTitle(d.hasView() ? d.viewTitle() : std::string("engine"));
  d.setDrawDevice(&window_.device());
  // Read after launching, so that the time the launch took is not owed as frames.
  last_ = clock_.now();
  acc_ = 0;
  redraw_ = true;
  return true;
}

bool DesktopLoop::step() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (quit_ || done_) return false;
  // Runs after the events, so a box closed by a click in this pass is gone from the next picture
  // drawn.
  if (boxes_) {
    const Size pixels = window_.pixelSize();
    if (boxes_->update(static_cast<int>(pixels.width), static_cast<int>(pixels.height))) redraw_ = true;
  }

  double now = clock_.now();
  acc_ += std::max(0.0, now - last_);
  last_ = now;
  const double dt = interval();
  // With 1/60 s frames and 0.035 s gathered, 2 frames run and about 0.0017 s stays for the next
  // pass. The tiny addition keeps a sum that rounding left just below a whole frame from being put
  // off by one pass.
  long frames = static_cast<long>(std::floor((acc_ + 1e-9) / dt));
  // At 1/60 s this is 0.1 * 60 = 6 frames; the small subtraction keeps a rounding error from
  // making it 7. At least one frame is allowed, so intervals longer than kMaxCatchUp still
  // advance.
  const long cap = std::max(1L, static_cast<long>(std::ceil(kMaxCatchUp / dt - 1e-9)));
  if (frames > cap) {
    frames = cap;
    acc_ = 0;  // the rest of a stall is dropped
  } else {
    acc_ = std::max(0.0, acc_ - static_cast<double>(frames) * dt);
  }
  // The last frame of the batch is the one shown; the earlier ones just advance the app. A false
  // return means the script is over.
  for (long i = 0; i < frames; ++i)
    if (!frame(i == frames - 1)) break;
  if (redraw_ && !done_) {
    // A picture for an exposed or resized window while no frame ran.
    Director::instance().drawScene(window_.device());
    redraw_ = false;
  }
  return !(quit_ || done_);
}

// acc_ is what the last pass left over, and the time since last_ has not been added to it yet. The
// result is negative when a frame is overdue, and run() then does not sleep.
double DesktopLoop::untilNextFrame() const { return interval() - acc_ - std::max(0.0, clock_.now() - last_); }

// Runs one frame of virtual time. Input goes in before recorder_.beginFrame(), so it is recorded
// ahead of the frame that reacts to it. Returns false, without running the frame, once the script
// has ended.
bool DesktopLoop::frame(bool show) {
  Director& d = Director::instance();
  flushMove();
  if (runner_.hooks().due)
    for (const HostDelivery& h : runner_.hooks().due(d.time())) deliver(h);
  if (!playScript()) {
    done_ = true;
    return false;
  }
  const double dt = interval();
  // Without a device a catch-up frame advances the app but draws nothing to the window.
  d.setDrawDevice(show ? &window_.device() : nullptr);
  recorder_.beginFrame(dt);
  const double start = clock_.now();
  d.mainLoop(dt);
  const double cost = clock_.now() - start;
  recorder_.endFrame();
  d.setDrawDevice(&window_.device());
  // If the director is not animating, redraw_ is left as it is, so step() can still serve a
  // pending redraw.
  if (show && d.isAnimating()) {
    stats_.frameShown(clock_.now(), cost);
    redraw_ = false;
    ++shown_;
  }
  if (waitFrames_ > 0) --waitFrames_;
  return true;
}

// Plays commands until one asks for a wait, so several commands can land before the same frame.
// Returns false on a quit command or when the commands run out; a wait at the end of the script is
// therefore played in full first.
bool DesktopLoop::playScript() {
  if (!hasScript_) return true;
  while (waitFrames_ == 0) {
    if (next_ >= script_.size()) return false;
    const ScriptCommand& c = script_[next_++];
    switch (c.kind) {
      case ScriptCommand::Kind::Quit:
        return false;
      case ScriptCommand::Kind::Wait:
        // Seconds become whole frames: 0.5 s at 1/60 s is 30. frame() counts them down, and a wait
        // that rounds to 0 lets the next command play at once.
        waitFrames_ = std::lround(c.seconds / interval());
        break;
      default:
        runner_.play(app_, c);
        break;
    }
  }
  return true;
}

bool DesktopLoop::finish() {
  // A second call does nothing and reports success, so run() and the destructor can both end here.
  if (finished_) return true;
  finished_ = true;
  recorder_.close();
  if (runner_.hooks().watchAnswers) runner_.hooks().watchAnswers(nullptr);
  Director& d = Director::instance();
  d.setDrawDevice(nullptr);
  d.setOverlay(nullptr);
  return runner_.finish();
}

int DesktopLoop::run(const std::vector<ScriptCommand>& script) {
  // finish() is still needed after a failed launch, to close the recording and drop the overlay.
  if (!launch(script)) {
    finish();
    return 1;
  }
  while (step()) {
    double wait = untilNextFrame();
    // Waits of half a millisecond or less are skipped and the loop polls again instead.
    if (wait > 0.0005) clock_.sleep(wait);
  }
  return finish() ? 0 : 1;
}

void DesktopLoop::touch(int phase, Vec2 view) {
  EventDispatcher& input = Director::instance().eventDispatcher();
  // Dispatched first: host answers it leads to go before it in the record.
  if (phase == kBegan) input.dispatchTouchBegan(view);
  if (phase == kMoved) input.dispatchTouchMoved(view);
  if (phase == kEnded) input.dispatchTouchEnded(view);
  // The record uses script coordinates, while the dispatcher gets the window's own.
  Vec2 p = viewToScript(view, Director::instance().getFrameSize());
  recorder_.touch(phase == kBegan ? "down" : phase == kMoved ? "move" : "up", p.x, p.y);
  lastTouch_ = view;
}

// Sends the newest held-back move, if the button is still down and the position differs from the
// last touch sent. The pending value is cleared either way, so it cannot be sent twice.
void DesktopLoop::flushMove() {
  if (!pendingMove_) return;
  Vec2 p = *pendingMove_;
  pendingMove_.reset();
  if (touchDown_ && (p.x != lastTouch_.x || p.y != lastTouch_.y)) touch(kMoved, p);
}

void DesktopLoop::enterBackground() {
  // Losing focus, minimising and hiding can come one after another for a single action; the flag
  // makes the app hear of it once.
  if (background_) return;
  background_ = true;
  app_.applicationDidEnterBackground();
  recorder_.background();
}

void DesktopLoop::enterForeground() {
  if (!background_) return;
  background_ = false;
  app_.applicationWillEnterForeground();
  recorder_.foreground();
  redraw_ = true;
}

void DesktopLoop::deliver(const HostDelivery& h) {
  const auto& fn = runner_.hooks().deliver;
  if (!fn || !fn(h.callback, h.arg)) logf("desktop: the app has no callback '%s'", h.callback.c_str());
  // Recorded even when the app had no such callback.
  recorder_.host(h.callback, h.arg);
}

// Tries the window's own keys first, then the keys the host claims, then the back key. A claimed
// Escape or Backspace therefore delivers its callback and does not act as back.
void DesktopLoop::keyReleased(SDL_Keycode key) {
  if (key == SDLK_F2) {
    if (background_)
      enterForeground();
    else
      enterBackground();
    return;
  }
  if (key == SDLK_F11) {
    window_.toggleFullscreen();
    redraw_ = true;
    return;
  }
  if (key == SDLK_F3) {
    Director& d = Director::instance();
    d.setDisplayStats(!d.isDisplayStats());
    redraw_ = true;
    return;
  }
  if (const auto& claim = runner_.hooks().keyDelivery) {
    if (auto h = claim(SDL_GetKeyName(key))) {
      deliver(*h);
      return;
    }
  }
  if (!isBackKey(key)) return;
  EventDispatcher& input = Director::instance().eventDispatcher();
  // Press and release are sent together, because the physical press was not passed on.
  input.dispatchKeyPressed(KeyCode::Back);
  input.dispatchKeyReleased(KeyCode::Back);
  recorder_.key(scriptKeyName(KeyCode::Back));
}

void DesktopLoop::handle(const SDL_Event& e) {
  // An event the open box takes stops here and does not reach the app or the recorder.
  if (boxes_ && boxes_->handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The design keeps its exact-fit stretch over the new size.
          Director::instance().setFrameSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser's page hidden
          enterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          enterForeground();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Ignored while a touch is down, so a touch that has begun must end before another begins.
      if (e.button.button == SDL_BUTTON_LEFT && !touchDown_) {
        flushMove();
        touchDown_ = true;
        touch(kBegan, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      // Overwrites an earlier move that has not been sent, so a burst of mouse events costs one
      // dispatch in the next frame.
      if (touchDown_) pendingMove_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && touchDown_) {
        // Must come before touchDown_ is cleared, or flushMove() would discard the last move and
        // the touch would end without it.
        flushMove();
        touchDown_ = false;
        touch(kEnded, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_KEYUP:
      keyReleased(e.key.keysym.sym);
      break;
    default:
      break;
  }
}

}  // namespace eng
