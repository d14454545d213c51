// --host desktop: the scripted host plus a desktop's stand-ins for the
// phone's services, by the app's method names. The default of window runs.
#include "base/files.h"
#include "host/desktop/desktop_host_bridge.h"
#include "host/host_backends.h"

namespace eng {

// Registers the backend under the name "desktop". Its open function runs later, once per backend
// wanted: it copies the app's method names, keys and clock into a setup, builds the bridge from
// it, and ties the hooks for answers, due callbacks, keys and the answer observer to that bridge.
void registerDesktopHostBackend() {
  HostBackends::Entry entry;
  entry.name = "desktop";
  entry.windowDefault = true;
  entry.help = "the desktop's (default in a window)";
  entry.open = [](const HostBackendContext& context, std::string&) -> std::optional<HostBackend> {
    const HostAppProfile& app = context.app;
    DesktopHostSetup setup;
    setup.classes = app.classes;
    setup.liveCheckMethod = app.liveCheckMethod;
    // Without a file name liveFile stays empty, and the bridge then reads no file.
    if (!app.liveFileName.empty()) setup.liveFile = Files::instance().writablePath(app.liveFileName);
    setup.shareMethod = app.shareMethod;
    setup.shareDoneCallback = app.shareDoneCallback;
    setup.storeMethod = app.storeMethod;
    setup.storePage = app.storePage;
    setup.keys = app.keys;
    setup.clock = context.clock;
    auto bridge = std::make_unique<DesktopHostBridge>(std::move(setup));
    // Moving the unique_ptr into the backend leaves the bridge itself where it is, so this pointer
    // stays good for the hooks, but only while the bridge lives.
    DesktopHostBridge* d = bridge.get();
    HostBackend backend{std::move(bridge), callbackHooks()};
    backend.hooks.answer = [d](const std::string& m, const std::string& t) { d->setAnswer(m, t); };
    backend.hooks.due = [d](double now) { return d->takeDue(now); };
    backend.hooks.keyDelivery = [d](const std::string& key) { return d->deliveryForKey(key); };
    backend.hooks.watchAnswers = [d](HostHooks::AnswerObserver o) { d->setAnswerObserver(std::move(o)); };
    return backend;
  };
  hostBackends().add(std::move(entry));
}

}  // namespace eng
