#pragma once

#include <string>

namespace eng {

// Facts about the device the app runs on.
class Device {
 public:
  static Device& instance();
  // The device's two-letter language code, lower case ("en", "ar", ...).
  const std::string& languageCode() const { return language_; }
  void setLanguageCode(std::string code);

 private:
  std::string language_ = "en";
};

// A native message box. Headless runs record it in the trace ("messagebox");
// a desktop run also shows it.
void messageBox(const std::string& text, const std::string& title);

// What a desktop build does with a message box besides tracing it; none by default.
using MessageBoxPresenter = void (*)(const std::string& text, const std::string& title);
void setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace eng
