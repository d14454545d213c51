#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/host_callbacks.h"
#include "host/host_keys.h"
#include "host/scripted/scripted_host_bridge.h"

namespace eng {

// What the desktop host does, by method name; the program fills it in, so
// that the engine knows no app's names. An empty name leaves that service out.
struct DesktopHostSetup {
  HostClassTable classes;
  // Live check: the argument is store ids joined with ":"; the answer holds
  // one field per id, joined with ":", from liveFile (a JSON object from id
  // to value). Ids the file does not name, or every id when the file is
  // missing or unreadable, are live: "1".
  std::string liveCheckMethod;
  std::string liveFile;
  // Share: the argument names a picture in the writable folder; the host
  // prints its path and delivers shareDoneCallback shareDoneDelay seconds of
  // virtual time later.
  std::string shareMethod;
  std::string shareDoneCallback;
  double shareDoneDelay = 0.5;
  // Store redirect: the store page is printed (storePage with "%s" replaced
  // by the argument), not opened.
  std::string storeMethod;
  std::string storePage = "%s";
  std::vector<DesktopHostKey> keys;
  // Virtual time; by default the trace's clock.
  std::function<double()> clock;
  // Where the host's lines go; by default standard output.
  std::function<void(const std::string& line)> print;
};

// The host application of a desktop run: the scripted host's classes, call
// records and trace, plus a desktop's stand-ins for the phone's services.
// Every call is printed as one line.
class DesktopHostBridge : public ScriptedHostBridge {
 public:
  explicit DesktopHostBridge(DesktopHostSetup setup);

  bool getStaticMethodInfo(HostMethodInfo& out, const char* classPath, const char* method,
                           const char* signature) override;
  void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;
  HostString callStaticObjectMethod(const HostMethodInfo& info, const std::vector<HostString>& args) override;

  // The callbacks whose time has come by virtual time `now`, in order.
  std::vector<HostDelivery> takeDue(double now);
  // The callback a key stands for; each press moves on to the next argument.
  std::optional<HostDelivery> deliveryForKey(const std::string& key);
  // Told of each answer the host makes up itself (the live check).
  void setAnswerObserver(std::function<void(const std::string& method, const std::string& text)> observer);

  // The answer to a live check of `ids` from the live file as it is now.
  std::string liveAnswer(const std::string& ids) const;

 private:
  std::vector<std::string> argTexts(const std::vector<HostString>& args);
  void printCall(const HostMethodInfo& info, const std::vector<std::string>& args, const std::string* answer);
  void afterCall(const std::string& method, const std::vector<std::string>& args);

  DesktopHostSetup setup_;
  std::mutex mutex_;
  struct Pending {
    double due;
    HostDelivery delivery;
  };
  std::vector<Pending> pending_;
  HostKeys keys_;
  std::function<void(const std::string&, const std::string&)> observer_;
};

}  // namespace eng
