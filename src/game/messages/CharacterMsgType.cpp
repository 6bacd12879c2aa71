/*
 * Tells a radio line's speaker from a name found anywhere in its key, and gives that speaker's
 * colour.
 */
#include "game/messages/CharacterMsgType.h"

namespace game
{

CharacterMsgType CharacterMsgTypeExtension::FromKey(std::string_view key)
{
    if (key.find("Pirate") != std::string_view::npos)
        return CharacterMsgType::PIRATE;
    if (key.find("Base") != std::string_view::npos)
        return CharacterMsgType::BASE;
    if (key.find("Pilote") != std::string_view::npos)
        return CharacterMsgType::PILOTE;
    // The key "none" ends here, as the search is case-sensitive and finds no speaker in it.
    return CharacterMsgType::NONE;
}

glm::vec4 CharacterMsgTypeExtension::ToColor(CharacterMsgType character)
{
    switch (character)
    {
    case CharacterMsgType::PIRATE: return PIRATE_COLOR;
    case CharacterMsgType::BASE: return BASE_COLOR;
    case CharacterMsgType::PILOTE: return PILOTE_COLOR;
    case CharacterMsgType::NONE: break;
    }
    // Also reached by a value outside the enumeration.
    return glm::vec4(1.0f);
}

} // namespace game
