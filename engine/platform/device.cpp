/*
 * Keeps the app's language code and routes message boxes: each is traced first, then passed to the
 * presenter if one is set.
 */
#include "platform/device.h"

#include <cctype>

#include "base/log.h"
#include "base/trace.h"

namespace eng {

namespace {
MessageBoxPresenter gPresenter = nullptr;
}

Device& Device::instance() {
  static Device device;
  return device;
}

void Device::setLanguageCode(std::string code) {
  // The cast matters because tolower is undefined for negative values other than EOF.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  language_ = code.empty() ? "en" : code;
}

void messageBox(const std::string& text, const std::string& title) {
  Trace::instance().emit("messagebox", {{"title", title}, {"text", text}});
  if (gPresenter) gPresenter(text, title);
}

void setMessageBoxPresenter(MessageBoxPresenter presenter) { gPresenter = presenter; }

}  // namespace eng
