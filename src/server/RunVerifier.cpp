/*
 * Runs the verifier program as a child process, one per recording, and turns its exit code and
 * JSON line into an answer. Verify first takes a worker slot, counted in m_busy under m_mutex, so
 * that only a set number of children run at once, and gives it back after the run. The child gets
 * the recording on standard input, with limits on processor time, memory and file size, and writes
 * its verdict to standard output. An answer is VERIFIED or REFUSED only when exit code and verdict
 * agree; otherwise Problem says why there is no judgement.
 */
#include "server/RunVerifier.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cloud
{
namespace
{
// The longest verdict kept, 16384 bytes; what goes past it is read but makes the whole verdict
// void.
constexpr std::size_t MAX_VERDICT_BYTES = 16 * 1024;

// An end still at -1 was never opened and is skipped, so this also serves when only one of the two
// pipes was made.
void _closeBoth(int pipe[2])
{
    for (int i = 0; i < 2; ++i)
        if (pipe[i] >= 0)
            ::close(pipe[i]);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void _becomeVerifier(const char* program, const char* day, int input, int output,
                                  rlim_t cpuSeconds, rlim_t bytes)
{
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    // The verifier's error output is thrown away; if /dev/null cannot be opened, it keeps the
    // service's.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, STDERR_FILENO);
    // Nothing of the service's (sockets, the database's connections) reaches the verifier.
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    // At the soft limit the kernel sends SIGXCPU, which _runOne names in its answer; the hard
    // limit a second later kills a child that survives it.
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit memory{bytes, bytes};
    const rlimit noCore{0, 0};
    const rlimit fileSize{1 << 20, 1 << 20}; // its scratch store and log, nothing more
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    char* const route[] = {const_cast<char*>(program), const_cast<char*>("-"), nullptr};
    char* const daily[] = {const_cast<char*>(program), const_cast<char*>("--daily"), const_cast<char*>(day),
                           const_cast<char*>("-"), nullptr};
    // An empty day gives the arguments "-", while day 2024-05-01 gives "--daily 2024-05-01 -".
    char* const* argv = *day ? daily : route;
    // This is the child's whole environment, so none of the service's variables reach it. SDL's
    // dummy drivers let it run without a screen or sound device.
    char* const envp[] = {const_cast<char*>("SDL_VIDEODRIVER=dummy"), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                          const_cast<char*>("TMPDIR=/tmp"), nullptr};
    ::execve(program, argv, envp);
    ::_exit(127);
}
} // namespace

VerifierAnswer RunVerifier::Verify(std::string_view recording, const std::string& day)
{
    VerifierAnswer answer;
    if (!Enabled())
    {
        answer.Problem = "no verifier program is set";
        return answer;
    }
    // Only a successful take may be followed by _releaseWorker; on this early return no slot is
    // held.
    if (!_takeWorker())
    {
        answer.Problem = "every verifier is busy";
        return answer;
    }
    answer = _runOne(recording, day);
    _releaseWorker();
    return answer;
}

bool RunVerifier::_takeWorker()
{
    std::unique_lock lock(m_mutex);
    const auto wait = std::chrono::duration<double>(m_settings.QueueSeconds);
    // The condition is tested before any waiting and again at the timeout, so a free slot is taken
    // at once even when QueueSeconds is 0. The lock is held again on return, which keeps the test
    // and the increment together.
    if (!m_freed.wait_for(lock, wait, [this] { return m_busy < m_settings.Workers; }))
        return false;
    ++m_busy;
    return true;
}

void RunVerifier::_releaseWorker()
{
    {
        std::lock_guard lock(m_mutex);
        --m_busy;
    }
    // One freed slot serves one waiter. Notifying after the lock is gone spares the woken thread
    // from blocking on it.
    m_freed.notify_one();
}

VerifierAnswer RunVerifier::_runOne(std::string_view recording, const std::string& day) const
{
    VerifierAnswer answer;
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    // The message is built before the pipes are closed, since close may change errno.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
    {
        answer.Problem = std::string("no pipe for the verifier: ") + std::strerror(errno);
        _closeBoth(in);
        _closeBoth(out);
        return answer;
    }
    // At least one second, with fractions cut off: 0.5 gives 1 and 2.5 gives 2. The shift on the
    // next line turns MiB into bytes, 512 into 536870912.
    const rlim_t cpuSeconds = static_cast<rlim_t>(std::max(1.0, m_settings.Seconds));
    const rlim_t bytes = static_cast<rlim_t>(m_settings.MemoryMiB) << 20;
    const char* program = m_settings.Program.c_str();
    const char* dayArgument = day.c_str(); // taken before the fork: the child only reads it
    const pid_t child = ::fork();
    if (child < 0)
    {
        answer.Problem = std::string("the verifier could not be started: ") + std::strerror(errno);
        _closeBoth(in);
        _closeBoth(out);
        return answer;
    }
    // The parent then closes the child's two ends. If it kept out[1] open, its read would never
    // come to the end of the output.
    if (child == 0)
        _becomeVerifier(program, dayArgument, in[0], out[1], cpuSeconds, bytes);
    ::close(in[0]);
    ::close(out[1]);

    // The recording in and the verdict out, by turns, so that neither side waits on a
    // full pipe; the verifier is killed at its wall-clock deadline.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(2 * m_settings.Seconds + 1);
    std::size_t sent = 0;
    std::string line;
    bool timedOut = false, overlong = false;
    int writeEnd = in[1], readEnd = out[0];
    // With nothing to send, closing at once lets the child read the end of its input.
    if (recording.empty())
    {
        ::close(writeEnd);
        writeEnd = -1;
    }
    while (readEnd >= 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            timedOut = true;
            break;
        }
        // Built anew each turn with revents at 0, so after an interrupted poll neither branch
        // below runs and the loop just recomputes the time left. Once the recording is sent, only
        // the first entry is polled.
        pollfd fds[2] = {{readEnd, POLLIN, 0}, {writeEnd, POLLOUT, 0}};
        const int ready = ::poll(fds, writeEnd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            break;
        if (writeEnd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)))
        {
            const ssize_t wrote = ::write(writeEnd, recording.data() + sent, recording.size() - sent);
            if (wrote > 0)
                sent += static_cast<std::size_t>(wrote);
            // A failed write ends the sending but not the reading, so a verdict given early is
            // still collected.
            if (wrote < 0 || sent == recording.size())
            {
                ::close(writeEnd);
                writeEnd = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP))
        {
            char buffer[4096];
            const ssize_t got = ::read(readEnd, buffer, sizeof(buffer));
            // Output past the limit is still drained, so that the child is not stuck on a full
            // pipe and can exit.
            if (got > 0 && line.size() + static_cast<std::size_t>(got) <= MAX_VERDICT_BYTES)
                line.append(buffer, static_cast<std::size_t>(got));
            else if (got > 0)
                overlong = true;
            else if (got == 0 || errno != EINTR)
            {
                ::close(readEnd);
                readEnd = -1;
            }
        }
    }
    if (writeEnd >= 0)
        ::close(writeEnd);
    if (readEnd >= 0)
        ::close(readEnd);
    // Killed before the wait below, which has no time limit of its own. The child is reaped in
    // either case, so no zombie stays behind.
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }

    if (timedOut)
    {
        answer.Problem = "the verifier ran past its deadline";
        return answer;
    }
    if (WIFSIGNALED(status))
    {
        answer.Problem = "the verifier was stopped by signal " + std::to_string(WTERMSIG(status)) +
                         (WTERMSIG(status) == SIGXCPU ? " (its CPU limit)" : "");
        return answer;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions off, a text that is not JSON gives a discarded value, which, like the null
    // of an overlong verdict, is no object and fails the test below.
    answer.Verdict = overlong ? nlohmann::json() : nlohmann::json::parse(line, nullptr, false);
    const bool judged = answer.Verdict.is_object() && answer.Verdict.contains("verified") &&
                        answer.Verdict["verified"].is_boolean();
    // A true verdict needs exit code 0 and a false one exit code 1. A true one with code 1, or
    // code 127 from a program that could not be executed, counts as no verdict and never as a
    // refusal of the run.
    if (judged && code == 0 && answer.Verdict["verified"].get<bool>())
        answer.What = VerifierAnswer::Kind::VERIFIED;
    else if (judged && code == 1 && !answer.Verdict["verified"].get<bool>())
        answer.What = VerifierAnswer::Kind::REFUSED;
    else
        answer.Problem = "the verifier gave no verdict (exit code " + std::to_string(code) + ")";
    return answer;
}

} // namespace cloud
