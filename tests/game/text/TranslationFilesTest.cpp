// The translation files shipped beside the English one: every English key translated,
// with the same placeholders and inline icons, and nothing the game no longer asks for.
#include "game/text/GameLanguage.h"

#include "engine/storage/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

using Texts = std::map<std::string, std::string>;

// Reads one language file into a map from id to text. Problems are reported with EXPECT, which
// lets the test go on, so a caller may get an empty or partial map.
Texts _load(const std::string& code)
{
    std::string text;
    EXPECT_TRUE(engine::Resources().LoadText("Localisation/localisation_" + code, text)) << code;
    Texts texts;
    // With exceptions turned off, malformed text gives a discarded value that fails is_object(),
    // so the code of the language appears in the failure.
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(file.is_object() && file.contains("translations")) << code << ": not a translation file";
    // EXPECT_TRUE does not leave the function, and reading a missing key of a const json is
    // undefined, hence this second check.
    if (!file.is_object() || !file.contains("translations"))
        return texts;
    for (const nlohmann::json& entry : file["translations"])
    {
        const std::string id = entry.value("id", "");
        // Checked before the assignment below, which would overwrite the first text and hide the
        // duplicate.
        EXPECT_FALSE(texts.contains(id)) << code << ": " << id << " twice";
        texts[id] = entry.value("v", "");
    }
    return texts;
}

// The placeholders and icon tags of a text, sorted: what a translation must keep.
std::vector<std::string> _markup(const std::string& text)
{
    static const std::regex markup("%[A-Za-z]+%|<sprite index=[0-9]+>");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), markup), end; it != end; ++it)
        found.push_back(it->str());
    // Word order differs between languages, so order is ignored but repeats still count: two equal
    // tags do not match one.
    std::sort(found.begin(), found.end());
    return found;
}

class TranslationFilesTest : public ::testing::TestWithParam<const char*>
{};

TEST_P(TranslationFilesTest, TranslatesEveryEnglishKeyKeepingItsMarkup)
{
    const Texts english = _load("en");
    const Texts translated = _load(GetParam());
    ASSERT_FALSE(english.empty());
    for (const auto& [key, text] : english)
    {
        const auto it = translated.find(key);
        if (it == translated.end())
        {
            ADD_FAILURE() << GetParam() << " has no text for " << key;
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << GetParam() << ": " << key << " is empty";
        EXPECT_EQ(_markup(it->second), _markup(text))
            << GetParam() << ": " << key << " \"" << it->second << "\"";
    }
    for (const auto& [key, text] : translated)
        EXPECT_TRUE(english.contains(key)) << GetParam() << ": " << key << " is not an English key";
}

INSTANTIATE_TEST_SUITE_P(Shipped, TranslationFilesTest, ::testing::Values("fr", "de", "es"));

TEST(TranslationFiles, EveryListedLanguageHasItsFile)
{
    // The codes in the suite above are written by hand, so a language added to LANGUAGES gets only
    // this check until its code is added there too.
    for (const char* code : game::GameLanguage::LANGUAGES)
        EXPECT_FALSE(_load(code).empty()) << code;
}

} // namespace
