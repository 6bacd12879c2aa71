// The English translation file shipped with the game.
#include "game/text/LocaliseAssetsConstants.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/LocaliseManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace
{

using C = game::LocaliseConstants;

class LocalisationFileTest : public ::testing::Test
{
protected:
    // The manager member is built before SetUp runs, so the counts start after its construction
    // and cover the loading of the file, which waits for the first Get.
    void SetUp() override { engine::Log::ResetCounts(); }
    game::LocaliseManager m_manager; // the game's own resources
};

TEST_F(LocalisationFileTest, EnglishHasATextForEveryKey)
{
    // Written out by hand: a new key is checked only once it is added here as well.
    const char* keys[] = {
        C::COLLECT,
        C::OBJECTIF,
        C::CARGO,
        C::CONTINUE,
        C::CONTINUE_QUESTION_MARK,
        C::TRY_AGAIN,
        C::WATCH_BUY,
        C::UNLOCK_RANDOM_SHIP,
        C::MORE_GOLD,
        C::POPUPSHIP_UNLOCK_RANDOM,
        C::POPUPSHIP_WATCH_AD,
        C::TAP_TO_PLAY,
        C::CONGRATS,
        C::WON,
        C::WATCH_AD,
        C::TUTO_TAP_LEFT_SIDE,
        C::TUTO_TAP_RIGHT_SIDE,
        C::TUTO_INSTRUCTION,
        C::PAUSE_TITLE,
        C::PAUSE_RESUME,
        C::PAUSE_QUIT,
        C::PAUSE_HINT,
        C::MSG_E1,
        C::MSG_E2,
        C::MSG_E3,
        C::MSG_E4,
        C::MSG_E5,
        C::MSG_E6,
        C::MSG_E7,
        C::MSG_E8,
        C::MSG_E9,
        C::MSG_E10,
        C::MSG_B1,
        C::MSG_B2,
        C::MSG_B3,
        C::MSG_B4,
        C::MSG_B5,
        C::MSG_B6,
        C::MSG_B7,
        C::MSG_B8,
        C::MSG_B9,
        C::MSG_B10,
        C::MSG_P1,
        C::MSG_P2,
        C::MSG_P3,
        C::MSG_P4,
        C::MSG_P5,
        C::MSG_P6,
    };
    // Matches letters only, so a placeholder with a digit or an underscore in its name would not
    // be found by the check below.
    const std::regex placeholder("%[A-Za-z]+%");
    const std::regex icon("<sprite index=([0-9]+)>");
    const std::string tags[] = {C::TAG_COLLETIBLE_ITEM, C::TAG_TOUR_CONTROL_ITEM, C::TAG_NUM_GOLD,
                                C::TAG_GOLD_ICON,       C::TAG_NUM_LEVEL,         C::TAG_NUM_LEFT};
    for (const char* key : keys)
    {
        // The regex iterators below point into this string, so it needs a name that lives as long
        // as they do. Iterating over a temporary would leave them dangling.
        const std::string& text = m_manager.Get(key);
        // Get returns an empty text for an unknown key and logs no error, so this line is what
        // catches a missing translation.
        EXPECT_FALSE(text.empty()) << key;
        // Only placeholders that some screen replaces, and only icons the sheet has.
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            EXPECT_NE(std::find(std::begin(tags), std::end(tags), it->str()), std::end(tags))
                << key << ": " << it->str();
        // Group 1 holds only the digits of the index, so stoi gets a plain number. The valid icons
        // are 0 to 3.
        for (std::sregex_iterator it(text.begin(), text.end(), icon), end; it != end; ++it)
            EXPECT_LE(std::stoi((*it)[1]), 3) << key;
    }
    // Catches a file that could not be loaded, which Get reports as an error in the log.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::ERROR), 0u);
}

TEST_F(LocalisationFileTest, TextsCarryThePlaceholdersTheirScreensReplace)
{
    // One text may need several tags, so a key is repeated for each of them: the win text has to
    // carry both the amount and the icon.
    const std::pair<const char*, const char*> cases[] = {
        {C::TAP_TO_PLAY, C::TAG_NUM_LEVEL},
        {C::WON, C::TAG_NUM_GOLD},
        {C::WON, C::TAG_GOLD_ICON},
        {C::TUTO_INSTRUCTION, C::TAG_COLLETIBLE_ITEM},
        {C::TUTO_INSTRUCTION, C::TAG_TOUR_CONTROL_ITEM},
        {C::MSG_B4, C::TAG_NUM_LEFT}, // delivery lines tell how many boxes are left
        {C::MSG_B5, C::TAG_NUM_LEFT},
    };
    for (const auto& [key, tag] : cases)
        EXPECT_NE(m_manager.Get(key).find(tag), std::string::npos) << key << " lacks " << tag;
    // Lines shared with other radio events than a delivery cannot say how many are left.
    for (const char* shared : {C::MSG_E1, C::MSG_E3})
        EXPECT_EQ(m_manager.Get(shared).find(C::TAG_NUM_LEFT), std::string::npos) << shared;
    // The std::string makes this a comparison of characters and not of addresses.
    EXPECT_NE(std::string(game::LocaliseAssetsConstants::COLLECTIBLE_BOXE), "");
}

} // namespace
