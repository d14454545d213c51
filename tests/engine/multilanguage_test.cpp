// The bundled localised-strings file, read through the engine's loader.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plist/plist.h"
#include "tests/support/test_support.h"

namespace {

// Ids are indices into each key's array, so they run from 0 to 54.
constexpr size_t kLanguages = 55;
constexpr size_t kEnglish = 13;
// Ids of the languages the app offers in its language popup.
const std::set<size_t> kTranslated = {2, 10, 13, 15, 19, 21, 26, 29, 34, 41, 54};

// The keys are the English wording itself and serve as the expected text too, so they must match
// the file byte for byte, spacing included.
const std::vector<std::string> kKeys = {
    "CHOOSE CATEGORY",
    "Loading",
    "This app is not available in app store,it will be available soon.",
    "Coming Soon",
    "Cartoon image for animals",
    "Real video of animals",
    "Real sounds of animals",
    "Ant",
    "Camel",
    "Donkey",
    "Eagle",
    "Fox",
    "Iguana",
    "Mouse",
    "Ostrich",
    "Owl",
    "Quail",
    "Snake",
    "Spider",
    "Turkey",
    "Vulture",
};

class MultiLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The loader fills in the error text, which the assertion below prints if no value comes back.
    auto v = eng::loadPlistFile(testing_support::sourcePath("assets/MultiLanguage.plist"), error);
    ASSERT_TRUE(v) << error;
    ASSERT_TRUE(v->isDict());
    strings_ = std::move(*v);
  }
  eng::Value strings_;
};

TEST_F(MultiLanguage, EveryKeyHasATextForEveryLanguageId) {
  for (const std::string& key : kKeys) {
    const eng::Value* texts = strings_.find(key);
    ASSERT_NE(texts, nullptr) << key;
    ASSERT_TRUE(texts->isArray()) << key;
    // Checked before the loop so that at(id) stays within the array for each id.
    ASSERT_EQ(texts->size(), kLanguages) << key;
    for (size_t id = 0; id < kLanguages; ++id) {
      const eng::Value* text = texts->at(id);
      ASSERT_TRUE(text->isString()) << key << " [" << id << "]";
      EXPECT_FALSE(text->asString().empty()) << key << " [" << id << "]";
      // Languages without a translation show the English wording.
      if (!kTranslated.count(id)) {
        EXPECT_EQ(text->asString(), key) << key << " [" << id << "]";
      }
    }
    // English counts as translated and so skips the comparison in the loop; its text is checked
    // against the key here.
    EXPECT_EQ(texts->at(kEnglish)->asString(), key);
  }
}

TEST_F(MultiLanguage, PopupLanguagesAreTranslated) {
  for (const std::string key : {"Coming Soon", "Real sounds of animals", "Camel"}) {
    const eng::Value* texts = strings_.find(key);
    ASSERT_TRUE(texts && texts->size() == kLanguages) << key;
    std::set<std::string> seen;
    for (size_t id : kTranslated) {
      // The English text equals the key, so it would fail the comparison below.
      if (id == kEnglish) continue;
      const std::string& text = texts->at(id)->asString();
      EXPECT_NE(text, key) << key << " [" << id << "]";
      seen.insert(text);
    }
    // Ten languages, ten different texts: no id took another's entry.
    EXPECT_EQ(seen.size(), kTranslated.size() - 1) << key;
  }
  // Spot checks that the entries sit at the right ids.
  EXPECT_EQ(strings_.find("Loading")->at(19)->asString(), "Chargement");
  // Distinct texts alone would not reveal two languages that had swapped places, so known words
  // are tied to fixed ids: the German one at 10, Russian at 41, Japanese at 26.
  EXPECT_EQ(strings_.find("Fox")->at(10)->asString(), "Fuchs");
  EXPECT_EQ(strings_.find("Snake")->at(41)->asString(), "Змея");
  EXPECT_EQ(strings_.find("Owl")->at(26)->asString(), "フクロウ");
}

}  // namespace
