// Every text of every language fits the box its panel shows it in, at both reference
// window sizes: the panels are made from the game's real templates, and the texts laid
// out in DejaVu Sans at the pixel size the UI draws them at, as the UI lays them out.
#include "GameSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiText.h"
#include "game/screens/RunRefusedNotice.h"
#include "game/text/GameLanguage.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"
#include "scene/RunRefusedNoticeElement.h"
#include "scene/TemplateLibrary.h"

#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using C = game::LocaliseConstants;

// Where a key is shown: the panel template, the label's path of object names below the
// panel's root (each name found at any depth below the one before), and the text as the
// screen writes it, "{}" standing for the translation.
struct Box
{
    const char* Key;
    const char* Panel;
    const char* Label;
    const char* Shown = "{}";
    bool Capitals = false; // the screen shows it in capitals
    bool OneLine = false;  // a button's label: a second line would crowd the button's edges
};

const Box M_BOXES[] = {
    {C::COLLECT, "GameMessageDisplayer", "Message", "{} 25 <sprite index=3>"},
    {C::TAP_TO_CONTINUE, "GameMessageDisplayer", "Hint/Label", "{}", false, true},
    {C::TAP_TO_CONTINUE, "TutoUIController", "Hint/Label", "{}", false, true},
    {C::OBJECTIF, "TopIGController", "Objectif"},
    {C::CARGO, "TopIGController", "Cargo"},
    {C::OFFLINE, "LoginUIController", "Info"},
    {C::LOAD_FAILED, "LoginUIController", "Info"},
    {C::SAVE_SET_ASIDE, "LoginUIController", "Info"},
    {C::TAP_TO_PLAY, "HomeUIController", "Play/Label", "{}", false, true},
    {C::DIFFICULTY, "HomeUIController", "Difficulty/Label"},
    {C::UNLOCK_RANDOM_SHIP, "HomeUIController", "ShipShop/Title"},
    {C::POPUPSHIP_UNLOCK_RANDOM, "HomeUIController", "ShipShop/Random/Label", "{}", true, true},
    {C::POPUPSHIP_ALL_OWNED, "HomeUIController", "ShipShop/Random/Label", "{}", true, true},
    {C::MORE_GOLD, "HomeUIController", "ShipShop/MoreGold", "{}", true},
    {C::POPUPSHIP_WATCH_AD, "HomeUIController", "ShipShop/Video/Label", "{}", true, true},
    {C::POPUPSHIP_REPAIR_KIT, "HomeUIController", "ShipShop/RepairKit", "{}", true},
    {C::WATCH_BUY, "HomeUIController", "ShipShop/BuyRepairKit/Label", "{}", true, true},
    {C::SETTINGS_TITLE, "HomeUIController", "Settings/Title"},
    {C::SETTINGS_SOUND, "HomeUIController", "Settings/Sound/Label", "{}", false, true},
    {C::SETTINGS_GHOST, "HomeUIController", "Settings/Ghost/Label", "{}", false, true},
    {C::SETTINGS_TUTORIAL, "HomeUIController", "Settings/Tutorial/Label", "{}", false, true},
    {C::SETTINGS_CREDITS, "HomeUIController", "Settings/Credits/Label", "{}", false, true},
    {C::SETTINGS_LEADERBOARD, "HomeUIController", "Settings/Leaderboard/Label", "{}", false, true},
    {C::SETTINGS_CREDITS, "HomeUIController", "CreditsCard/Title"},
    {C::CREDITS_TEXT, "HomeUIController", "CreditsCard/Text"},
    {C::LEADERBOARD_EMPTY, "HomeUIController", "LeaderboardView/Empty"},
    {C::DAILY_TITLE, "HomeUIController", "Daily/Title"},
    {C::DAILY_TITLE, "TopIGController", "Objectif"},
    {C::DAILY_RANKED_NEXT, "HomeUIController", "Daily/Status"},
    {C::DAILY_BEST, "HomeUIController", "Daily/Status"},
    {C::DAILY_NO_WIN, "HomeUIController", "Daily/Status"},
    {C::DAILY_TIME_LEFT, "HomeUIController", "Daily/TimeLeft"},
    {C::LEADERBOARD_YOUR_RANK, "HomeUIController", "LeaderboardView/OwnRank", "{}", false, true},
    {C::LEADERBOARD_NO_RANK, "HomeUIController", "LeaderboardView/OwnRank", "{}", false, true},
    {C::LEADERBOARD_ANONYMOUS, "HomeUIController", "LeaderboardView/Row0/Name", "{}", false, true},
    {C::LEADERBOARD_YOU, "HomeUIController", "LeaderboardView/Row0/Name", "{}", false, true},
    {C::LEADERBOARD_OFFLINE, "HomeUIController", "LeaderboardView/Status", "{}", false, true},
    {C::LEADERBOARD_REFUSED, "HomeUIController", "LeaderboardView/Status", "{}", false, true},
    {C::RUN_REFUSED, "RunRefusedNotice", "Line"},
    {C::SHIP_LOST, "LoseUIController", "Ribbon/Words"},
    {C::CONTINUE_QUESTION_MARK, "LoseUIController", "ContinueLives/Question"},
    {C::CONTINUE, "LoseUIController", "ContinueVideo/Label", "{}", false, true},
    {C::TRY_AGAIN, "LoseUIController", "TryAgain/Label", "{}", false, true},
    {C::CONGRATS, "WinUIController", "Ribbon/Words"},
    {C::WON, "WinUIController", "Prize"},
    {C::WATCH_AD, "WinUIController", "TripleItNow"},
    {C::DAILY_RANKED_RESULT, "WinUIController", "Prize"},
    {C::DAILY_PRACTICE_RESULT, "WinUIController", "Prize"},
    {C::DAILY_BEST, "WinUIController", "TripleItNow"},
    {C::WATCH_AGAIN, "WinUIController", "WatchAgain/Label"},
    {C::WATCH_AGAIN, "LoseUIController", "WatchAgain/Label"},
    {C::TUTO_TAP_LEFT_SIDE, "TutoUIController", "TapLeft"},
    {C::TUTO_TAP_RIGHT_SIDE, "TutoUIController", "TapRight"},
    {C::TUTO_INSTRUCTION, "TutoUIController", "Instruction/Text"},
    {C::PAUSE_TITLE, "PauseCard", "Title"},
    {C::PAUSE_RESUME, "PauseCard", "Resume/Label", "{}", false, true},
    {C::PAUSE_QUIT, "PauseCard", "Quit/Label", "{}", false, true},
    {C::PAUSE_HOME, "PauseCard", "Home/Label", "{}", false, true},
    {C::PAUSE_HINT, "PauseCard", "Hint"},
};

// The radio lines share one box.
constexpr const char* M_RADIO_PREFIX = "Msg.";
// The key is left out because ExpectFits gets it as a separate argument and does not read it from
// the box.
const Box M_RADIO{"", "InGameMessage", "Message"};

// Keys that no panel of the game shows yet.
const std::set<std::string> M_NOT_SHOWN = {C::NOT_SAVED_YET};

// The reasons a won level was not counted show inside the notice's line (RUN_REFUSED),
// which is checked with the longest of them.

// The window sizes the game is drawn for, as output pixels per reference unit.
const std::pair<const char*, float> M_SIZES[] = {{"540x960", 0.5f}, {"1080x1920", 1.0f}};

// The English file decides which keys are tested. The other languages are then asked for those
// same keys, so a key found only in another language is not covered.
std::vector<std::string> _englishKeys()
{
    std::string text;
    EXPECT_TRUE(engine::Resources().LoadText("Localisation/localisation_en", text));
    std::vector<std::string> keys;
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    for (const nlohmann::json& entry : file.value("translations", nlohmann::json::array()))
        keys.push_back(entry.value("id", ""));
    return keys;
}

// The search goes on behind the inserted text. A replacement that contains the tag itself is
// therefore not expanded again, and the loop ends.
void _replace(std::string& text, std::string_view tag, const std::string& by)
{
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + by.size()))
        text.replace(at, tag.size(), by);
}

// The longest reason the notice of a won level not counted can show, in the current language.
std::string _longestReason()
{
    std::string longest;
    for (const std::string& key : _englishKeys())
        if (key.starts_with(C::RUN_REFUSED_PREFIX))
        {
            const std::string reason = game::GameServices::Localise(game::GameSession::Current(), key);
            if (reason.size() > longest.size())
                longest = reason;
        }
    return longest;
}

// The text with every placeholder as wide as a screen makes it.
std::string _asShown(const Box& box, const std::string& translation)
{
    std::string text = box.Shown;
    _replace(text, "{}", translation);
    _replace(text, C::TAG_RANK,
             game::StringFormatUtil::FormatInteger(game::GameSession::Current(), 100000, 0));
    _replace(text, C::TAG_REASON, _longestReason());
    _replace(text, C::TAG_NUM_LEVEL,
             game::StringFormatUtil::FormatInteger(game::GameSession::Current(), 180, 0));
    _replace(text, C::TAG_NUM_GOLD,
             game::StringFormatUtil::FormatInteger(game::GameSession::Current(), 300, 0));
    _replace(text, C::TAG_NUM_LEFT, "12");
    // A daily run of most of an hour, and the longest wait for the next field.
    _replace(text, C::TAG_TIME,
             game::StringFormatUtil::FormatFloat(game::GameSession::Current(), 3599.99f, 2) + " s");
    _replace(text, C::TAG_TIME_LEFT, "23:59:59");
    _replace(text, C::TAG_GOLD_ICON, "<sprite index=2>");
    _replace(text, C::TAG_COLLETIBLE_ITEM, "<sprite index=3>");
    _replace(text, C::TAG_TOUR_CONTROL_ITEM, "<sprite index=1>");
    if (box.Capitals)
    {
        std::string upper;
        icu::UnicodeString::fromUTF8(text)
            .toUpper(icu::Locale(game::StringFormatUtil::Culture(game::GameSession::Current()).c_str()))
            .toUTF8String(upper);
        return upper;
    }
    return text;
}

// Searches depth first and returns the first match, or null. A child is tested before its own
// subtree, but that subtree is searched before the next sibling, so where a name occurs more than
// once, the path should name a parent.
engine::GameObject* _descendant(engine::GameObject& from, std::string_view name)
{
    for (engine::Transform* child : from.GetTransform().Children())
    {
        if (child->Owner().Name() == name)
            return &child->Owner();
        if (engine::GameObject* deeper = _descendant(child->Owner(), name))
            return deeper;
    }
    return nullptr;
}

engine::UiText* _label(engine::GameObject& panel, std::string_view path)
{
    engine::GameObject* at = &panel;
    while (at && !path.empty())
    {
        // For "ShipShop/Random/Label" the slash is at 8: "ShipShop" is looked up and
        // "Random/Label" remains. In the last part no slash is found, min turns npos into the
        // length, and the path becomes empty, which ends the loop.
        const std::size_t slash = std::min(path.find('/'), path.size());
        at = _descendant(*at, path.substr(0, slash));
        path = slash == path.size() ? std::string_view{} : path.substr(slash + 1);
    }
    // Null means either that a name was not found or that the object found carries no text.
    return at ? at->GetComponent<engine::UiText>() : nullptr;
}

class TranslationFitTest : public GameSceneFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        game::GameLanguage::Choose(game::GameSession::Current(), {GetParam(), ""});
        Frames(1);
    }

    engine::GameObject& Panel(const char* name)
    {
        for (auto& [made, object] : m_panels)
            if (made == name)
                return *object;
        // The notice of a won level not counted is made over the panels, not from a template.
        if (std::string_view(name) == "RunRefusedNotice")
        {
            engine::GameObject& notice = scene::AddRunRefusedNotice(m_canvas->Root()).Object();
            m_panels.emplace_back(name, &notice);
            return notice;
        }
        const engine::Template* blueprint = m_game.Templates->Find(name);
        EXPECT_NE(blueprint, nullptr) << "no panel template " << name;
        engine::GameObject& object = m_scene->Instantiate(*blueprint, &m_canvas->Root().GetTransform());
        m_panels.emplace_back(name, &object);
        return object;
    }

    // Why the text does not fit the label's box at this scale; empty when it fits.
    std::string Misfit(const engine::UiText& label, const std::string& text, float pixelsPerUnit, bool oneLine)
    {
        const engine::UiRect rect = label.Object().GetComponent<engine::RectTransform>()->Rect();
        const float width = std::round(rect.Size().x * pixelsPerUnit);
        const float height = std::round(rect.Size().y * pixelsPerUnit);
        TTF_Font* font =
            m_fonts.Get(static_cast<int>(std::lround(label.FontSize * pixelsPerUnit)), label.Bold);
        if (!font)
            return "no font";
        const engine::TextLayout::Measure measure = [font](std::string_view piece) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, std::string(piece).c_str(), &w, &h);
            return static_cast<float>(w);
        };
        const float fontHeight = static_cast<float>(TTF_FontHeight(font));
        const auto lines = engine::TextLayout::Build(engine::TextMarkup::Parse(text, label.IconSheet.size()),
                                                     label.WordWrap ? width : 0.0f, fontHeight, measure);
        for (const engine::TextLine& line : lines)
            if (line.Width > width)
                return "a line " + std::to_string(line.Width) + " px wide in a box of " +
                       std::to_string(width);
        if (oneLine && lines.size() > 1)
            return "the label breaks into " + std::to_string(lines.size()) + " lines";
        const float block =
            lines.empty() ? 0.0f : static_cast<float>(lines.size() - 1) * TTF_FontLineSkip(font) + fontHeight;
        if (block > height)
            return std::to_string(lines.size()) + " lines " + std::to_string(block) +
                   " px high in a box of " + std::to_string(height);
        return {};
    }

    void ExpectFits(const Box& box, const std::string& key)
    {
        engine::UiText* label = _label(Panel(box.Panel), box.Label);
        ASSERT_NE(label, nullptr) << box.Panel << " has no label " << box.Label;
        const std::string text =
            _asShown(box, game::GameServices::Localise(game::GameSession::Current(), key));
        for (const auto& [size, pixelsPerUnit] : M_SIZES)
        {
            const std::string misfit = Misfit(*label, text, pixelsPerUnit, box.OneLine);
            EXPECT_TRUE(misfit.empty()) << GetParam() << " " << key << " at " << size << " in " << box.Panel
                                        << "/" << box.Label << ": \"" << text << "\": " << misfit;
        }
    }

    engine::FontCache m_fonts;
    // Filled by Panel, in the order in which the boxes first ask for each template.
    std::vector<std::pair<std::string, engine::GameObject*>> m_panels;
};

TEST_P(TranslationFitTest, EveryTextFitsItsBoxAtBothSizes)
{
    const std::vector<std::string> keys = _englishKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
    {
        if (M_NOT_SHOWN.contains(key))
            continue;
        if (key.starts_with(M_RADIO_PREFIX))
        {
            ExpectFits(M_RADIO, key);
            continue;
        }
        if (key.starts_with(C::RUN_REFUSED_PREFIX))
            continue; // within the notice's line, checked with the longest
        bool shown = false;
        for (const Box& box : M_BOXES)
            if (key == box.Key)
            {
                ExpectFits(box, key);
                shown = true;
            }
        EXPECT_TRUE(shown) << key << ": no box known for it; add the label that shows it";
    }
}

// The difficulty is never called by a word the language uses for a level: on the home
// screen its pill sits beside the play button's level number, and two words for one thing
// read as two different things.
TEST_P(TranslationFitTest, TheDifficultyIsNotCalledByTheWordForALevel)
{
    const std::map<std::string, std::vector<std::string>> levelWords = {
        {"en", {"level", "stage"}},
        {"fr", {"niveau", "stade"}},
        {"de", {"level", "stufe", "ebene"}},
        {"es", {"nivel", "fase"}}};
    ASSERT_TRUE(levelWords.contains(GetParam()));
    std::string difficulty;
    icu::UnicodeString::fromUTF8(game::GameServices::Localise(game::GameSession::Current(), C::DIFFICULTY))
        .toLower()
        .toUTF8String(difficulty);
    for (const std::string& word : levelWords.at(GetParam()))
        EXPECT_EQ(difficulty.find(word), std::string::npos)
            << GetParam() << ": the difficulty reads \"" << difficulty << "\", a word for a level";
}

// No name generator is given, so the cases are numbered from 0; the failure messages print the
// language code for that reason.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationFitTest, ::testing::Values("en", "fr", "de", "es"));

} // namespace
