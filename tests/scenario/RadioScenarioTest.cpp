// The radio pop-up of the real scene: each line shows its speaker's portrait, the glow in
// the speaker's colour and the line's text.
#include "GameSceneFixture.h"

#include "game/messages/InGameMessage.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <set>

namespace
{

using game::CharacterMsgType;
using game::InGameMessageType;

// Plays thirty radio lines in a started level and checks that portrait, glow and text agree with
// the speaker the pop-up reports. Show is given a message type, not a speaker, so the speaker is
// read back afterwards and looked up in a table of portraits. Each line must finish before the
// next begins.
class RadioScenarioTest : public GameSceneFixture
{};

TEST_F(RadioScenarioTest, EachLineShowsItsSpeakersPortraitGlowAndText)
{
    ASSERT_TRUE(StartLevel(6));
    game::InGameMessage* radio = m_game.GameManager->InGameMsg();
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(radio->CharacterImg, nullptr);
    ASSERT_NE(radio->GlowImg, nullptr);
    ASSERT_NE(radio->Txt, nullptr);
    const std::pair<CharacterMsgType, const std::string*> portraits[] = {
        {CharacterMsgType::PILOTE, &radio->PiloteSprite},
        {CharacterMsgType::BASE, &radio->BaseSprite},
        {CharacterMsgType::PIRATE, &radio->PirateSprite}};
    std::set<CharacterMsgType> heard;
    for (int line = 0; line < 30; ++line)
    {
        // Even turns send SHIELD and odd ones PIRATE_ARRIVE, to bring different speakers on.
        radio->Show(line % 2 ? InGameMessageType::PIRATE_ARRIVE : InGameMessageType::SHIELD);
        const CharacterMsgType speaker = radio->LastCharacter();
        heard.insert(speaker);
        for (const auto& [character, art] : portraits)
            if (character == speaker)
            {
                EXPECT_EQ(radio->CharacterImg->ArtPath, *art);
                // Two empty paths would also compare equal, so the portrait must be set.
                EXPECT_FALSE(art->empty());
            }
        EXPECT_EQ(radio->GlowImg->Color, game::CharacterMsgTypeExtension::ToColor(speaker));
        EXPECT_EQ(radio->Txt->Text, radio->LastText());
        EXPECT_FALSE(radio->LastText().empty());
        Frames(static_cast<int>(3.3f / M_FRAME_S)); // "Show" ends and lets the next line in
        ASSERT_FALSE(radio->IsPlaying());
    }
    // A set counts repeated speakers once; three means each portrait row was tested.
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
