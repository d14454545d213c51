// --host scripted: the app's host classes stand in, answering what the
// script sets. The default of headless runs.
#include "host/host_backends.h"
#include "host/scripted/scripted_host_bridge.h"

namespace eng {

void registerScriptedHostBackend() {
  HostBackends::Entry entry;
  entry.name = "scripted";
  entry.headlessDefault = true;
  entry.help = "the script's (default headless)";
  entry.open = [](const HostBackendContext& context, std::string&) -> std::optional<HostBackend> {
    auto bridge = std::make_unique<ScriptedHostBridge>(context.app.classes);
    ScriptedHostBridge* s = bridge.get();
    HostBackend backend{std::move(bridge), callbackHooks()};
    backend.hooks.answer = [s](const std::string& m, const std::string& t) { s->setAnswer(m, t); };
    return backend;
  };
  hostBackends().add(std::move(entry));
}

}  // namespace eng
