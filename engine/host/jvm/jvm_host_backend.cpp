// --host jvm: the host's Java classes on a runtime embedded in the program.
// Headless runs are on the virtual clock, so the host reports the share done
// only when the script says (as the scripted host); in a window it does so
// by itself.
#include "base/files.h"
#include "host/host_backends.h"
#include "host/jvm/jvm_host_bridge.h"

namespace eng {

void registerJvmHostBackend() {
  HostBackends::Entry entry;
  entry.name = "jvm";
  entry.help = "its Java classes";
  entry.open = [](const HostBackendContext& context, std::string& error) -> std::optional<HostBackend> {
    Files& files = Files::instance();
    JvmHostSetup setup;
    // An installed program's jar is among its installed data; the build
    // tree's is where the build wrote it.
    const std::string installed = Files::installedDataDir();
    setup.classPath = installed.empty() ? std::string(MIRABELT_HOST_JAR) : installed + "/mirabelt_host.jar";
    setup.callbackClass = context.app.callbackClass;
    setup.properties = {{"host.dataDir", files.writableDir()},
                        {"host.liveFile", files.writablePath(context.app.liveFileName)},
                        {"host.reportDelay", context.window ? "0.5" : ""}};
    std::unique_ptr<JvmHostBridge> bridge = JvmHostBridge::open(setup, error);
    if (!bridge) return std::nullopt;
    JvmHostBridge* j = bridge.get();
    HostBackend backend{std::move(bridge), {}};
    // The script's callbacks go through the host's Java classes.
    backend.hooks.deliver = [j](const std::string& m, const std::string& a) { return j->deliver(m, a, false); };
    backend.hooks.deliverFromThread = [j](const std::string& m, const std::string& a) {
      return j->deliver(m, a, true);
    };
    backend.hooks.answer = [j](const std::string& m, const std::string& t) { j->setAnswer(m, t); };
    auto keys = std::make_shared<HostKeys>(context.app.keys);
    backend.hooks.keyDelivery = [keys](const std::string& key) { return keys->deliveryForKey(key); };
    backend.hooks.watchAnswers = [j](HostHooks::AnswerObserver o) { j->setAnswerObserver(std::move(o)); };
    return backend;
  };
  hostBackends().add(std::move(entry));
}

}  // namespace eng
