// Builds one radio line: its key drawn from the event's list, its localised text with
// "%numLeft%" filled in, and its speaker.
#pragma once

#include "game/messages/CharacterMsgType.h"
#include "game/messages/InGameMessageType.h"

#include <string>

namespace game
{

class GameSession;

struct InGameMessageStruct
{
    InGameMessageType MessageType = InGameMessageType::NONE;
    std::string Msg; // the text as shown
    CharacterMsgType CharacterType = CharacterMsgType::NONE;
};

struct InGameMessageHelper
{
    // A new line of this type; boxRemains (boxes still to save) fills every "%numLeft%".
    // The shared message is refilled by every call: read it at once.
    static const InGameMessageStruct& GetMsg(const GameSession& session, InGameMessageType type,
                                             int boxRemains);

    // Replaces every "%numLeft%" in text with boxRemains as a plain decimal number.
    static std::string FillNumLeft(std::string text, int boxRemains);
};

} // namespace game
