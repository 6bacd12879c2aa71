/*
 * Turns a message type into a finished radio line. One key is drawn for the type, and that same
 * key selects both the localised text and the speaker.
 */
#include "game/messages/InGameMessageHelper.h"

#include "game/messages/InGameMessageTypeExtension.h"
#include "game/services/GameServices.h"

#include <string_view>

namespace game
{
namespace
{

constexpr std::string_view M_NUM_LEFT = "%numLeft%";

} // namespace

std::string InGameMessageHelper::FillNumLeft(std::string text, int boxRemains)
{
    const std::string number = std::to_string(boxRemains);
    // The search resumes after the inserted number, so that number is not scanned again: with 12
    // left, "%numLeft% / %numLeft%" becomes "12 / 12".
    for (std::size_t at = text.find(M_NUM_LEFT); at != std::string::npos;
         at = text.find(M_NUM_LEFT, at + number.size()))
        text.replace(at, M_NUM_LEFT.size(), number);
    return text;
}

const InGameMessageStruct& InGameMessageHelper::GetMsg(const GameSession& session, InGameMessageType type,
                                                       int boxRemains)
{
    static InGameMessageStruct IGMsg;
    const char* key = InGameMessageTypeExtension::ToLocalConstant(type);
    IGMsg.MessageType = type;
    IGMsg.Msg = FillNumLeft(GameServices::Localise(session, key), boxRemains);
    IGMsg.CharacterType = CharacterMsgTypeExtension::FromKey(key);
    return IGMsg;
}

} // namespace game
