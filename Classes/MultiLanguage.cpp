/*
 * Turns English wording into the text of the language the app shows. The language is decided
 * afresh on every lookup, from the stored choice or else from the device, and the resulting id
 * indexes both the code table here and the text arrays of the plist. Where a lookup finds no
 * string, the key itself is handed back.
 */
#include "MultiLanguage.h"

#include "Globals.h"
#include "engine/base/ref.h"
#include "engine/platform/device.h"
#include "engine/plist/plist.h"
#include "engine/settings/settings.h"

namespace {

// A code's position is its language id, so the order must stay as it is: "en" sits at index 13,
// which is kEnglishLanguageID.
const char* const kLanguageCodes[] = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en", "eo", "es", "et", "fa", "fi",
    "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl",
    "pt", "px", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",
};
static_assert(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]) == kLanguageCount);

// A looked-up text, kept alive by the autorelease pool until the frame ends.
class FrameText : public eng::Ref {
 public:
  explicit FrameText(std::string text) : text_(std::move(text)) {}
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace

int LanguageIdForCode(const std::string& code) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (code == kLanguageCodes[i]) return i;
  return kEnglishLanguageID;
}

int DecideLanguageID() {
  eng::Settings& settings = eng::Settings::instance();
  if (settings.getBool("IsLocalAppLanguage")) {
    // An id outside the table has no texts or pictures: as if none were stored.
    const int stored = settings.getInt("MyMultiLanguageID");
    if (stored >= 0 && stored < kLanguageCount) return stored;
  }
  return LanguageIdForCode(eng::Device::instance().languageCode());
}

const char* ZelMultiLanguageString(const char* key) {
  LanguageID = DecideLanguageID();
  std::string text = key ? key : "";
  if (auto dict = eng::loadPlistAsset("MultiLanguage.plist")) {
    const eng::Value* array = dict->find(text);
    // Each key holds an array with one entry per language id; text stays the key unless a string
    // is found there.
    const eng::Value* entry = array && LanguageID >= 0 ? array->at(static_cast<size_t>(LanguageID)) : nullptr;
    if (entry && entry->isString()) text = entry->asString();
  }
  return eng::makeAutoreleased<FrameText>(std::move(text))->c_str();
}
