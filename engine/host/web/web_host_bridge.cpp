/*
 * Forwards host calls to the page's JavaScript, with the scripted bridge underneath keeping the
 * records and references. Arguments cross as a JSON array of texts, and an answer comes back as
 * allocated text that pass() copies and frees. The constructor sends the app's profile to the
 * page, and the page's callbacks enter through the exported function at the end.
 */
#include "host/web/web_host_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "host/host_callbacks.h"

// clang-format off
EM_JS(char*, mirabelt_host_call, (const char* classPath, const char* method, const char* args), {
  const answer = Module.web.host.call(UTF8ToString(classPath), UTF8ToString(method), JSON.parse(UTF8ToString(args)));
  if (answer === null || answer === undefined) return 0;
  const text = String(answer);
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, mirabelt_host_configure, (const char* profile), { Module.web.host.configure(JSON.parse(UTF8ToString(profile))); });
// clang-format on

namespace eng {

WebHostBridge::WebHostBridge(const HostAppProfile& app) : ScriptedHostBridge(app.classes) {
  nlohmann::json keys = nlohmann::json::array();
  for (const DesktopHostKey& k : app.keys) keys.push_back({{"callback", k.callback}, {"args", k.args}});
  const nlohmann::json profile = {{"liveCheckMethod", app.liveCheckMethod},
                                  {"shareMethod", app.shareMethod},
                                  {"shareDoneCallback", app.shareDoneCallback},
                                  {"storeMethod", app.storeMethod},
                                  {"storePage", app.storePage},
                                  {"callbacks", keys}};
  mirabelt_host_configure(profile.dump().c_str());
}

std::optional<std::string> WebHostBridge::pass(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::vector<std::string> texts;
  // One unusable argument empties the whole list, so the page never sees a partial one; counting
  // the misuse is left to the base class.
  if (!peekArguments(args, texts)) texts.clear();
  const std::string list = nlohmann::json(texts).dump();
  char* answer = mirabelt_host_call(info.classPath.c_str(), info.method.c_str(), list.c_str());
  // Null or undefined from the page arrives as 0 and means no answer, whereas an empty string
  // arrives as allocated "" and is one.
  if (!answer) return std::nullopt;
  std::string text(answer);
  std::free(answer);
  return text;
}

void WebHostBridge::setScriptAnswer(const std::string& method, std::string text) {
  // The mark makes callStaticObjectMethod keep this text instead of replacing it with the page's
  // answer.
  scripted_.insert(method);
  setAnswer(method, std::move(text));
}

void WebHostBridge::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  ScriptedHostBridge::callStaticVoidMethod(info, args);
  pass(info, args);
}

HostString WebHostBridge::callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  // The page is asked first because the base call reads the stored answer when it makes the result
  // string. A method with a script answer still reaches the page, but the reply is dropped.
  std::optional<std::string> answer = pass(info, args);
  if (answer && !scripted_.count(info.method)) setAnswer(info.method, *answer);
  return ScriptedHostBridge::callStaticObjectMethod(info, args);
}

}  // namespace eng

// The page's host delivering one of the app's callbacks (between frames: the
// page runs on the one thread). 1 when the app has it.
extern "C" EMSCRIPTEN_KEEPALIVE int mirabelt_web_deliver(const char* callback, const char* arg) {
  // A null name or argument is passed on as empty text.
  return eng::HostCallbacks::instance().deliver(callback ? callback : "", arg ? arg : "") ? 1 : 0;
}
