#pragma once

#include <string>

// The text for `key` (its English wording) in the current language, from
// "MultiLanguage.plist". Decides the language first and stores it in
// LanguageID. The text stays valid until the end of the current frame; copy
// it. A key missing from the file, or an array without an entry for the
// language, gives the key itself.
const char* ZelMultiLanguageString(const char* key);

// The id of a two-letter language code in the device-language table; 13
// (English) for a code the table does not have.
int LanguageIdForCode(const std::string& code);

// The language the app shows: the one stored by the language popup when there
// is one (and it is an id of the table), else the device's.
int DecideLanguageID();

constexpr int kEnglishLanguageID = 13;
// Language ids run from 0 to kLanguageCount - 1.
constexpr int kLanguageCount = 55;
