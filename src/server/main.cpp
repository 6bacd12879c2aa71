// starhaul-cloud: the hosted store of Starhaul's player records and difficulty tables.
//   starhaul-cloud serve --config FILE            answer the game's requests
//   starhaul-cloud migrate --config FILE          create the tables and functions
//   starhaul-cloud load-difficulties --config FILE --dir DIR
#include "server/CloudConfig.h"
#include "server/CloudLog.h"
#include "server/CloudService.h"
#include "server/CloudStore.h"
#include "server/DifficultyLoader.h"
#include "server/PgPool.h"
#include "server/Schema.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace
{
int _serve(const cloud::CloudConfig& config)
{
    // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread
    // (made after this) has them blocked, so a request is never cut off by the signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Each open connection is a descriptor: take all the system allows this process.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max)
    {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    const auto databaseLimit =
        std::chrono::milliseconds(static_cast<std::int64_t>(config.DatabaseSeconds * 1000));
    cloud::PgPool pool(config.Database, static_cast<std::size_t>(config.DatabaseConnections), databaseLimit,
                       databaseLimit);
    std::optional<cloud::PgPool> replicas;
    if (!config.DatabaseReplicas.empty())
        replicas.emplace(config.DatabaseReplicas, static_cast<std::size_t>(config.ReplicaConnections),
                         databaseLimit, databaseLimit);
    cloud::CloudStore store(pool, replicas ? &*replicas : nullptr);
    cloud::CloudService service(config, store);
    if (!service.Bind())
    {
        cloud::CloudLog::Error("cannot_listen", {{"address", config.Listen}, {"port", config.Port}});
        return 1;
    }
    std::thread stopper([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        cloud::CloudLog::Info("stopping", {{"signal", received == SIGTERM ? "SIGTERM" : "SIGINT"}});
        service.Stop();
    });
    cloud::CloudLog::Info("listening", {{"address", config.Listen},
                                        {"port", config.Port},
                                        {"threads", config.Threads},
                                        {"database_connections", config.DatabaseConnections},
                                        {"reads_from_standbys", !config.DatabaseReplicas.empty()}});
    service.Serve();
    // Serve returns on Stop from the signal thread, or when listening failed: then wake
    // the signal thread ourselves.
    if (stopper.joinable())
    {
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    cloud::CloudLog::Info("stopped");
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"starhaul-cloud: the hosted store of Starhaul's player records and difficulty tables.\n"
                 "Settings come from the --config JSON file and the STARHAUL_CLOUD_* environment variables."};
    app.require_subcommand(1);
    std::string configPath;
    app.add_option("--config", configPath,
                   "the service's JSON settings file (keep it mode 0600: it holds keys)");

    CLI::App* serve = app.add_subcommand("serve", "answer the game's requests until SIGTERM or SIGINT");
    CLI::App* migrate = app.add_subcommand("migrate", "create the tables and functions the service needs");
    CLI::App* load =
        app.add_subcommand("load-difficulties", "replace the difficulty records from resource files");
    std::string difficultyDir;
    load->add_option("--dir", difficultyDir,
                     "the folder holding Difficulties.json and Difficulties_test.json")
        ->required();
    for (CLI::App* command : {serve, migrate, load})
        command->add_option("--config", configPath, "the service's JSON settings file");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    const std::optional<cloud::CloudConfig> config = cloud::CloudConfig::Load(configPath, error);
    if (!config)
    {
        cloud::CloudLog::Error("bad_configuration", {{"reason", error}});
        return 2;
    }
    if (serve->parsed())
        return _serve(*config);

    // The administrator's commands may take long on a large database: they wait an hour.
    cloud::PgPool pool(config->Database, 1, std::chrono::hours(1), std::chrono::hours(1));
    if (migrate->parsed())
    {
        if (!cloud::Schema::Apply(pool, error))
        {
            cloud::CloudLog::Error("migration_failed", {{"reason", error}});
            return 1;
        }
        cloud::CloudLog::Info("migrated");
        return 0;
    }
    cloud::CloudStore store(pool);
    if (!cloud::DifficultyLoader::Load(difficultyDir, store, error))
    {
        cloud::CloudLog::Error("difficulties_not_loaded", {{"reason", error}});
        return 1;
    }
    return 0;
}
