/*
 * Maps each tutorial step to the name of the animation state that TutoUIController plays for it.
 */
#include "game/messages/TutoStateExtensions.h"

namespace game
{

std::string_view TutoStateExtensions::GetAnimationName(TutoState state)
{
    // The names are string literals, so the returned views stay valid however long they are kept.
    switch (state)
    {
    case TutoState::IDLE:
        return "IDLE";
    case TutoState::START:
        return "START";
    case TutoState::SHOW_INSTRUCTION:
        return "SHOW_INSTRUCTION";
    case TutoState::SHOW_COMMAND:
        return "SHOW_COMMAND";
    case TutoState::HIDE_INSTRUCTION:
        return "HIDE_INSTRUCTION";
    case TutoState::HIDE_COMMAND:
        return "HIDE_COMMAND";
    case TutoState::END:
        return "END";
    default:
        return {};
    }
}

} // namespace game
