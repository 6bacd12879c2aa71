// Simulated players against starhaul-cloud, each doing what the game does on a first
// start and one play session: sign up, load its record (none yet), create it, write 20
// fields one at a time, read the record back and check it. Prints one JSON line: players,
// requests, failures, requests per second and the p50/p99 latency of a request.
//   starhaul-cloud-load --host 127.0.0.1 --port 8700 --players 400 --concurrency 32
#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Each worker thread fills a tally of its own, so nothing here needs a lock; main merges them once
// the threads have joined.
struct Tally
{
    std::vector<double> Millis; // one per request
    // Counts failed requests and also records that read back wrong, so it can exceed the sum of
    // FailedStatuses.
    std::size_t Failures = 0;
    std::map<int, std::size_t> FailedStatuses; // 0: no answer
};

std::string _randomHex(std::mt19937_64& generator, int digits)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < digits; ++i)
        text += DIGITS[generator() % 16];
    return text;
}

// One simulated player with its own connection and token. It keeps a reference to the tally, which
// must outlive it.
class Player
{
public:
    Player(const std::string& host, int port, Tally& tally) : m_client(host, port), m_tally(tally)
    {
        // Later requests reuse the connection, so the latencies mostly leave out connecting;
        // TCP_NODELAY keeps small writes from being held back to be merged.
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_client.set_connection_timeout(5);
        m_client.set_read_timeout(30);
    }

    // Runs the session in order on the calling thread. A failed sign-up ends it, since the later
    // calls need the token and the user id; later failures are only tallied and the session goes
    // on.
    void Play(std::mt19937_64& generator, int fieldWrites)
    {
        const Json session =
            _call("POST", "/v1/auth/anonymous", {{"deviceSecret", _randomHex(generator, 40)}});
        if (!session.contains("accessToken"))
            return;
        m_token = session["accessToken"];
        const std::string node = "/v1/nodes/users/" + session["userId"].get<std::string>();
        const std::string clientId = _randomHex(generator, 16);
        // A new player's value must be present and null. The default of 0 makes a missing key
        // count as a failure, so a failed request adds two: one in _call and one here.
        if (!_call("GET", node, {}).value("value", Json(0)).is_null())
            ++m_tally.Failures;
        // The local copy of what the service should hold; each field write below is repeated in it
        // for the final comparison.
        Json record = {{"IsTest", false}, {"CurrLevel", 0},  {"CurrTextureIndex", 0},
                       {"Life", 0},       {"CurrItems", ""}, {"ItemsUnlocked", ""},
                       {"Gold", 0}};
        // Rises by one with each write: the creation sends 1, and 20 field writes send 2 to 21.
        std::int64_t seq = 1;
        _call("PUT", node, {{"value", record}, {"clientId", clientId}, {"seq", seq}});
        // Fields of no rule of the service's: the level, the gold, the kits and the ships
        // rise only with verified runs and the shop's prices.
        static const char* FIELDS[] = {"Pilot", "Visits", "CurrItems", "Motto"};
        // Cycles through the four fields, numbers for the first two and strings for the others:
        // write 5 sets Visits to 5, write 6 sets CurrItems to "6".
        for (int write = 0; write < fieldWrites; ++write)
        {
            const char* field = FIELDS[write % 4];
            const Json value = write % 4 < 2 ? Json(write) : Json(std::to_string(write));
            // Set whatever the request's outcome, so a write that was lost also shows up in the
            // final comparison.
            record[field] = value;
            _call("PUT", node + "/" + field, {{"value", value}, {"clientId", clientId}, {"seq", ++seq}});
        }
        if (_call("GET", node, {}).value("value", Json()) != record)
            ++m_tally.Failures;
    }

private:
    // Sends one request, times it and tallies it. Any status but 200, or no answer, gives an empty
    // object, which callers detect by the missing key. The body is ignored for GET.
    Json _call(const char* method, const std::string& path, const Json& body)
    {
        httplib::Headers headers;
        if (!m_token.empty())
            headers.emplace("Authorization", "Bearer " + m_token);
        const auto start = Clock::now();
        httplib::Result result = std::string(method) == "GET"
                                     ? m_client.Get(path, headers)
                                     : (std::string(method) == "PUT"
                                            ? m_client.Put(path, headers, body.dump(), "application/json")
                                            : m_client.Post(path, headers, body.dump(), "application/json"));
        // Recorded before the outcome is looked at, so failed and timed-out requests weigh in the
        // percentiles too.
        m_tally.Millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!result || result->status != 200)
        {
            ++m_tally.Failures;
            ++m_tally.FailedStatuses[result ? result->status : 0];
            return Json::object();
        }
        // With exceptions off, a body that is not JSON gives a discarded value instead of
        // throwing.
        return Json::parse(result->body, nullptr, false);
    }

    httplib::Client m_client;
    Tally& m_tally;
    // Empty until the sign-up succeeds, so that request goes out without an Authorization header.
    std::string m_token;
};

// Needs ascending input. It picks one sample without interpolating: of 10 samples, 0.50 takes
// index 5 and 0.99 takes index 9. The cap keeps a fraction of 1 inside the vector.
double _percentile(std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Simulated Starhaul players against starhaul-cloud"};
    std::string host = "127.0.0.1";
    int port = 8700, players = 400, concurrency = 32, fieldWrites = 20;
    double maxSeconds = 60;
    app.add_option("--host", host, "the service or balancer address");
    app.add_option("--port", port, "its port");
    app.add_option("--players", players, "players to simulate in all")->check(CLI::Range(1, 100000));
    app.add_option("--concurrency", concurrency, "players playing at the same time")
        ->check(CLI::Range(1, 1024));
    app.add_option("--writes", fieldWrites, "field writes per player");
    app.add_option("--max-seconds", maxSeconds, "start no new player after this long");
    CLI11_PARSE(app, argc, argv);

    // Shared by the threads: each increment claims one player, so no two threads play the same
    // one.
    std::atomic<int> next = 0;
    // Sized before any thread starts and not resized afterwards, so the references held by players
    // stay valid.
    std::vector<Tally> tallies(static_cast<std::size_t>(concurrency));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
    for (int t = 0; t < concurrency; ++t)
        threads.emplace_back([&, t] {
            // Adding the thread's index varies the seeds even if the random device were to repeat
            // a value.
            std::mt19937_64 generator(std::random_device{}() + static_cast<unsigned>(t));
            // The deadline is checked only between players, so a session already begun runs to its
            // end and the run can outlast the limit.
            while (next++ < players && Clock::now() < deadline)
                Player(host, port, tallies[static_cast<std::size_t>(t)]).Play(generator, fieldWrites);
        });
    // The tallies may be read only after every thread has finished.
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> millis;
    std::size_t failures = 0;
    Json failedStatuses = Json::object();
    for (const Tally& tally : tallies)
    {
        // JSON object keys are strings, so the status is converted; a status not met before starts
        // from 0.
        for (const auto& [status, count] : tally.FailedStatuses)
            failedStatuses[std::to_string(status)] = failedStatuses.value(std::to_string(status), 0) + count;
        millis.insert(millis.end(), tally.Millis.begin(), tally.Millis.end());
        failures += tally.Failures;
    }
    std::sort(millis.begin(), millis.end());
    // Each thread's last, refused claim also raises the counter: 400 players on 32 threads can
    // leave it at 432, hence the cap.
    const Json report = {{"players", std::min(players, next.load())},
                         {"concurrency", concurrency},
                         {"requests", millis.size()},
                         {"failures", failures},
                         {"failed_statuses", failedStatuses},
                         {"seconds", std::round(seconds * 100) / 100},
                         {"requests_per_second", std::round(static_cast<double>(millis.size()) / seconds)},
                         {"p50_ms", std::round(_percentile(millis, 0.50) * 100) / 100},
                         {"p99_ms", std::round(_percentile(millis, 0.99) * 100) / 100}};
    std::printf("%s\n", report.dump().c_str());
    // A single failure makes the exit status 1, so a calling script can tell without reading the
    // report.
    return failures == 0 ? 0 : 1;
}
