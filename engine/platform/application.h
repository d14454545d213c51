#pragma once

namespace eng {

// Graphics-context attributes an application asks for at start-up.
struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
  int depthBits = 24, stencilBits = 8;
  int multisamplingCount = 0;
};

// The one application object. The platform creates it before anything else,
// asks it for its context attributes, calls the launch handler once, and
// reports going to the background and coming back.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* getInstance();

  virtual void initGLContextAttrs() {}
  // false when the app could not start; the platform then exits.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
  static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

 private:
  static inline GLContextAttrs attrs_{};
};

}  // namespace eng
