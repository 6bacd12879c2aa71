/*
 * Turns each refused run into a finished line as it is reported and shows the lines one after
 * another. Tell builds the text through Line and queues it; Update retires the line on screen,
 * then takes the next from the front of the queue. m_shownFor is both clock and flag, so it must
 * be negative whenever no line is up.
 */
#include "game/screens/RunRefusedNotice.h"

#include "game/core/GameState.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"

namespace game
{

void RunRefusedNotice::Awake()
{
    if (Panel)
        Panel->SetActive(false);
}

std::string RunRefusedNotice::Line(const std::string& reason, const std::string& detail) const
{
    const GameSession& session = Session();
    std::string why =
        GameServices::Localise(session, std::string(LocaliseConstants::RUN_REFUSED_PREFIX) + reason);
    if (why.empty())
        why = detail.empty() ? reason : detail;
    std::string line = GameServices::Localise(session, LocaliseConstants::RUN_REFUSED);
    const std::string_view tag = LocaliseConstants::TAG_REASON;
    // A translation without the tag, an empty one included, gives way to the bare reason.
    if (const std::size_t at = line.find(tag); at != std::string::npos)
        line.replace(at, tag.size(), why);
    else
        line = why;
    return line;
}

void RunRefusedNotice::Tell(const std::string& reason, const std::string& detail)
{
    // A fifth line pushes out the oldest of four.
    if (m_waiting.size() == M_MAX_WAITING)
        m_waiting.pop_front();
    m_waiting.push_back(Line(reason, detail));
}

void RunRefusedNotice::Update()
{
    if (IsShowing())
    {
        m_shownFor += engine::Time::UnscaledDeltaTime();
        if (m_shownFor < M_SHOW_S)
            return;
        // No return follows: the next queued line can go up in this same frame.
        m_shownFor = -1.0f;
        if (Panel)
            Panel->SetActive(false);
    }
    // A level in play keeps the player's eyes on the field: the line waits for the next screen.
    if (m_waiting.empty() || Session().Level().State == GameState::PLAYING)
        return;
    if (TxtLine)
        TxtLine->Text = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_shownFor = 0.0f;
    if (Panel)
        Panel->SetActive(true);
}

} // namespace game
