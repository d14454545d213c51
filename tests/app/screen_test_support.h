#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "core/input/event_dispatcher.h"
#include "tests/app/app_fixture.h"

namespace testing_support {

// The asset name of a file path as the audio device saw it.
inline std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A launched app with one screen entered directly; times are counted from the
// frame the screen entered the running scene.
class ScreenTest : public AppTest {
 protected:
  template <class T>
  T* enter() {
    director().replaceScene(T::createScene());
    director().stepFrames(1);
    t0 = director().time();
    return current<T>();
  }

  template <class T>
  T* current() {
    eng::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren()[0].get());
  }

  double since() const { return director_time() - t0; }
  // Runs frames until `seconds` after the screen entered.
  void runTo(double seconds) {
    while (director_time() + 1e-9 < t0 + seconds) director().stepFrames(1);
  }

  // A touch down and up at a design point (origin bottom left).
  void tap(eng::Vec2 p) {
    eng::EventDispatcher& d = director().eventDispatcher();
    const eng::Vec2 view{p.x, director().getFrameSize().height - p.y};
    d.dispatchTouchBegan(view);
    d.dispatchTouchEnded(view);
  }
  void releaseKey() { director().eventDispatcher().dispatchKeyReleased(eng::KeyCode::Back); }

  static eng::Vec2 centre(const eng::Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
  }

  // Effects asked for while the effects volume was above 0, in order.
  std::vector<std::string> audibleEffects() const {
    std::vector<std::string> out;
    float volume = 1;
    using Kind = eng::RecordingAudioDevice::Request::Kind;
    for (const auto& r : audio->requests()) {
      if (r.kind == Kind::EffectsVolume) volume = r.volume;
      if (r.kind == Kind::PlayEffect && volume > 0) out.push_back(baseName(r.path));
    }
    return out;
  }
  // Every effect asked for, audible or not.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& r : audio->requests())
      if (r.kind == eng::RecordingAudioDevice::Request::Kind::PlayEffect) out.push_back(baseName(r.path));
    return out;
  }
  // Host methods called, each with its joined arguments after a ':' when it has any.
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> out;
    for (const auto& c : host->calls()) {
      std::string s = c.method;
      for (const auto& a : c.args) s += ":" + a;
      out.push_back(s);
    }
    return out;
  }
  int hostCallCount(const std::string& method) const {
    int n = 0;
    for (const auto& c : host->calls()) n += c.method == method;
    return n;
  }

  double t0 = 0;

 private:
  double director_time() const { return eng::Director::instance().time(); }
};

}  // namespace testing_support
