/*
 * Lets the scripted bridge handle the app's host calls and adds what a desktop can do: each call
 * is printed, a share or store call prints where it would lead, and the live check is answered
 * from a JSON file. A call goes through argTexts, the base class, printCall and afterCall, in that
 * order. A share also queues its done callback in pending_, which takeDue hands out once its time
 * has come. mutex_ guards pending_ and observer_.
 */
#include "host/desktop/desktop_host_bridge.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "base/trace.h"

namespace eng {

namespace {

// Keeps empty fields, so that positions match the input: "a::b" gives three fields and "a:" gives
// two. getline yields nothing after a final separator, hence the extra field below. Empty text
// gives no fields at all.
std::vector<std::string> splitFields(const std::string& text, char sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, sep)) out.push_back(field);
  if (text.back() == sep) out.emplace_back();
  return out;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

DesktopHostBridge::DesktopHostBridge(DesktopHostSetup setup)
    : ScriptedHostBridge(setup.classes), setup_(std::move(setup)), keys_(setup_.keys) {
  // Clock and print are filled in when the setup leaves them empty, so the other methods call them
  // without a check.
  if (!setup_.clock) setup_.clock = [] { return Trace::instance().time(); };
  if (!setup_.print)
    setup_.print = [](const std::string& line) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    };
}

bool DesktopHostBridge::getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                                            const char* signature) {
  if (ScriptedHostBridge::getStaticMethodInfo(out, classPath, method, signature)) return true;
  setup_.print(std::string("host: no method ") + (classPath ? classPath : "?") + "." + (method ? method : "?") + " " +
               (signature ? signature : "?"));
  return false;
}

std::vector<std::string> DesktopHostBridge::argTexts(const std::vector<HostString>& args) {
  std::vector<std::string> texts;
  // When the arguments cannot be read the call still goes on, printed and handled as one without
  // arguments.
  if (!peekArguments(args, texts)) texts.clear();
  return texts;
}

void DesktopHostBridge::printCall(const HostMethodInfo& info, const std::vector<std::string>& args,
                                  const std::string* answer) {
  std::string line = "host: " + info.classPath + "." + info.method + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + quoted(args[i]);
  line += ")";
  if (answer) line += " -> " + quoted(*answer);
  setup_.print(line);
}

void DesktopHostBridge::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::vector<std::string> texts = argTexts(args);
  ScriptedHostBridge::callStaticVoidMethod(info, args);
  printCall(info, texts, nullptr);
  afterCall(info.method, texts);
}

HostString DesktopHostBridge::callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) {
  std::vector<std::string> texts = argTexts(args);
  std::optional<std::string> made;
  if (!setup_.liveCheckMethod.empty() && info.method == setup_.liveCheckMethod) {
    made = liveAnswer(texts.empty() ? std::string() : texts[0]);
    // Set before the base class is called for the result below, so that this call already finds
    // the new answer.
    setAnswer(info.method, *made);
    std::function<void(const std::string&, const std::string&)> observer;
    {
      // The observer is copied under the lock and called after it is released; one that called
      // back into a method taking mutex_ would otherwise deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      observer = observer_;
    }
    if (observer) observer(info.method, *made);
  }
  HostString result = ScriptedHostBridge::callStaticObjectMethod(info, args);
  // Only an answer made here is printed after "->"; other calls show just their arguments.
  printCall(info, texts, made ? &*made : nullptr);
  afterCall(info.method, texts);
  return result;
}

void DesktopHostBridge::afterCall(const std::string& method, const std::vector<std::string>& args) {
  const std::string arg = args.empty() ? std::string() : args[0];
  // An empty method name in the setup switches this step off, as it does for the store below.
  if (!setup_.shareMethod.empty() && method == setup_.shareMethod) {
    setup_.print("share: " + Files::instance().writablePath(arg));
    if (!setup_.shareDoneCallback.empty()) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Queued, not called at once: with the clock at 12.0 and a delay of 0.5 it is due at 12.5.
      pending_.push_back({setup_.clock() + setup_.shareDoneDelay, {setup_.shareDoneCallback, ""}});
    }
  }
  if (!setup_.storeMethod.empty() && method == setup_.storeMethod) {
    std::string page = setup_.storePage;
    // Only the first "%s" is replaced; a page without one is printed as it stands.
    if (auto at = page.find("%s"); at != std::string::npos) page.replace(at, 2, arg);
    setup_.print("store page: " + page);
  }
}

std::string DesktopHostBridge::liveAnswer(const std::string& ids) const {
  nlohmann::json table = nlohmann::json::object();
  if (!setup_.liveFile.empty()) {
    std::string why;
    std::error_code ec;
    auto bytes = readFileBytes(setup_.liveFile, FileKind::HostFile, &why);
    // A file that does not exist is normal and passes silently. is_symlink catches a link whose
    // target is gone, for which exists says false.
    if (!bytes && (std::filesystem::exists(setup_.liveFile, ec) || std::filesystem::is_symlink(setup_.liveFile, ec))) {
      logf("desktop host: %s %s; every app counts as live", setup_.liveFile.c_str(), why.c_str());
    }
    if (bytes) {
      // With exceptions off, broken JSON gives a discarded value, which is no object and so ends
      // in the log line below.
      nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
      if (parsed.is_object()) {
        table = std::move(parsed);
      } else {
        logf("desktop host: %s is not a JSON object of store ids; every app counts as live", setup_.liveFile.c_str());
      }
    }
  }
  std::string answer;
  std::vector<std::string> list = splitFields(ids, ':');
  for (size_t i = 0; i < list.size(); ++i) {
    // Ids missing from the table, and values of other types such as null or a fraction, keep "1".
    // For ids "a:b:c" and a table of b false and c 2 the answer is "1:0:2", one field for each id
    // in the order asked.
    std::string field = "1";
    auto it = table.find(list[i]);
    if (it != table.end()) {
      if (it->is_string())
        field = it->get<std::string>();
      else if (it->is_boolean())
        field = it->get<bool>() ? "1" : "0";
      else if (it->is_number_integer())
        field = std::to_string(it->get<long long>());
    }
    answer += (i ? ":" : "") + field;
  }
  return answer;
}

std::vector<HostDelivery> DesktopHostBridge::takeDue(double now) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HostDelivery> due;
  std::vector<Pending> later;
  for (Pending& p : pending_) {
    // The small tolerance lets a callback due at this very time through despite rounding in summed
    // frame times. Both lists keep the order of queueing.
    if (p.due <= now + 1e-9)
      due.push_back(std::move(p.delivery));
    else
      later.push_back(std::move(p));
  }
  pending_ = std::move(later);
  return due;
}

std::optional<HostDelivery> DesktopHostBridge::deliveryForKey(const std::string& key) {
  return keys_.deliveryForKey(key);
}

void DesktopHostBridge::setAnswerObserver(std::function<void(const std::string&, const std::string&)> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observer_ = std::move(observer);
}

}  // namespace eng
