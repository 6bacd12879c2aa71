/*
 * Packs one steering intent per physics step into runs of equal codes and hands them back in the
 * same order. Recording lengthens the last run or opens a new one; playback walks the runs with a
 * cursor made of a run index and the steps used in it. Record and Play both replace the stored
 * runs, while Stop leaves them readable.
 */
#include "game/ship/SteeringTape.h"

namespace game
{
namespace
{
constexpr std::size_t M_RUNS_RESERVED = 4096; // a long level's changes of intent, kept without reallocating
}

std::uint8_t SteeringTape::CodeOf(const SteeringIntent& intent)
{
    if (!intent.Touching)
        return 0;
    switch (intent.Side)
    {
    case SteeringIntent::Turn::NONE:
        return 1;
    case SteeringIntent::Turn::LEFT:
        return 2;
    case SteeringIntent::Turn::RIGHT:
        return 3;
    }
    return 0;
}

SteeringIntent SteeringTape::IntentOf(std::uint8_t code)
{
    switch (code)
    {
    case 1:
        return {true, SteeringIntent::Turn::NONE};
    case 2:
        return {true, SteeringIntent::Turn::LEFT};
    case 3:
        return {true, SteeringIntent::Turn::RIGHT};
    default:
        return {};
    }
}

void SteeringTape::Record()
{
    m_mode = Mode::RECORD;
    m_runs.clear();
    m_runs.reserve(M_RUNS_RESERVED);
    m_steps = 0;
}

void SteeringTape::Play(std::vector<SteeringRun> runs)
{
    m_mode = Mode::PLAY;
    m_runs = std::move(runs);
    m_steps = 0;
    m_playRun = 0;
    m_playRunSteps = 0;
}

void SteeringTape::Stop()
{
    m_mode = Mode::IDLE;
}

SteeringIntent SteeringTape::Pass(const SteeringIntent& live)
{
    switch (m_mode)
    {
    case Mode::IDLE:
        return live;
    case Mode::RECORD:
    {
        const std::uint8_t code = CodeOf(live);
        if (!m_runs.empty() && m_runs.back().Code == code)
            ++m_runs.back().Steps;
        else
            m_runs.push_back({code, 1});
        ++m_steps;
        return live;
    }
    case Mode::PLAY:
        break;
    }
    // Moves past a used-up run, and past a run of zero steps. With runs {2, 2} and {0, 1}, the
    // third call enters the second run and returns not touching.
    while (m_playRun < m_runs.size() && m_playRunSteps >= m_runs[m_playRun].Steps)
    {
        ++m_playRun;
        m_playRunSteps = 0;
    }
    // Keeps counting after the runs are used up.
    ++m_steps;
    if (m_playRun == m_runs.size())
        return {};
    ++m_playRunSteps;
    return IntentOf(m_runs[m_playRun].Code);
}

} // namespace game
