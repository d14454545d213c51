#include "video/web/web_video_device.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "core/director/director.h"

// The elements themselves are the page's (web/pre.js, Module.web.video).
// clang-format off
EM_JS(void, mirabelt_video_file, (int id, const char* file), { Module.web.video.file(id, UTF8ToString(file)); });
EM_JS(void, mirabelt_video_state, (int id, int state, int restart), { Module.web.video.state(id, state, !!restart); });
EM_JS(void, mirabelt_video_place, (int id, double x, double y, double w, double h, double winW, double winH, int keepAspect), {
  Module.web.video.place(id, x, y, w, h, winW, winH, !!keepAspect);
});
EM_JS(void, mirabelt_video_hide, (int id), { Module.web.video.hide(id); });
EM_JS(void, mirabelt_video_remove, (int id), { Module.web.video.remove(id); });
// clang-format on

namespace eng {

namespace {
std::vector<WebVideoDevice*>& devices() {
  static std::vector<WebVideoDevice*> all;
  return all;
}
int nextId = 1;
}  // namespace

WebVideoDevice::WebVideoDevice() : id_(nextId++) { devices().push_back(this); }

WebVideoDevice::~WebVideoDevice() {
  auto& all = devices();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  mirabelt_video_remove(id_);
}

void WebVideoDevice::showAt(const Rect& area, bool keepAspect) {
  drawn_ = true;
  area_ = area;
  keepAspect_ = keepAspect;
}

void WebVideoDevice::syncFrame(bool drew) {
  for (WebVideoDevice* d : devices()) d->sync(drew);
}

void WebVideoDevice::sync(bool drew) {
  if (file() != shownFile_) {
    shownFile_ = file();
    shownState_ = State::Stopped;
    mirabelt_video_file(id_, shownFile_.c_str());
  }
  if (state() != shownState_) {
    // From a stop, play starts the file from its beginning.
    mirabelt_video_state(id_, static_cast<int>(state()), shownState_ == State::Stopped ? 1 : 0);
    shownState_ = state();
  }
  // A pass that drew nothing (the display runs faster than the frames) keeps
  // the element where it was.
  if (!drew && state() != State::Stopped && isVisible()) return;
  if (drawn_ && isVisible() && state() != State::Stopped) {
    const Size win = Director::instance().getWinSize();
    mirabelt_video_place(id_, area_.origin.x, area_.origin.y, area_.size.width, area_.size.height, win.width,
                         win.height, keepAspect_ ? 1 : 0);
  } else {
    mirabelt_video_hide(id_);
  }
  drawn_ = false;
}

}  // namespace eng
