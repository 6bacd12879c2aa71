// The verifier pool: each recorded run sent to the service is judged by a fresh
// starhaul-verify process (the game's own simulation; the service links none of it), at
// most Workers at once, each held to a CPU-time limit, a memory limit and a wall-clock
// deadline. The recording goes in on its standard input; its one JSON line comes back.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace cloud
{

struct VerifierSettings
{
    std::string Program;          // the starhaul-verify executable; empty: runs are not taken
    std::size_t Workers = 4;      // verifications at once; the rest wait their turn
    double Seconds = 5;           // CPU seconds one verification may use (and 2x of wall time)
    std::size_t MemoryMiB = 512;  // address space one verification may map
    double QueueSeconds = 30;     // the longest a run waits for a free worker
};

struct VerifierAnswer
{
    enum class Kind
    {
        VERIFIED,
        REFUSED,     // the verifier judged the run and refused it: Verdict says why
        UNAVAILABLE, // no verdict (no program, no free worker in time, killed at its limits,
                     // could not play): the run is neither accepted nor refused
    } What = Kind::UNAVAILABLE;
    nlohmann::json Verdict; // the verifier's line, when it gave one
    std::string Problem;    // why there was no verdict
};

class RunVerifier
{
public:
    explicit RunVerifier(VerifierSettings settings) : m_settings(std::move(settings)) {}

    bool Enabled() const { return !m_settings.Program.empty(); }
    // day: empty for a level of the route; "YYYY-MM-DD" for a daily run, which the
    // verifier refuses unless it is that day's field.
    VerifierAnswer Verify(std::string_view recording, const std::string& day = {});

private:
    bool _takeWorker();
    void _releaseWorker();
    VerifierAnswer _runOne(std::string_view recording, const std::string& day) const;

    VerifierSettings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::size_t m_busy = 0;
};

} // namespace cloud
