// starhaul-id: the desktop's stand-in for a phone platform's identity provider. It holds
// the private key that signs the game-service codes; the hosted store holds only its
// public key, and the game asks this process for a code over loopback.
//   starhaul-id serve --key FILE [--listen 127.0.0.1] [--port 8781]
//       POST /v1/code {"player": NAME}  ->  {"code": ID token}; GET /health
//   starhaul-id public-key --key FILE   prints the public key (PEM) for the store's settings
// The key file is made (mode 0600) when there is none.
#include "identity/CodeIssuer.h"
#include "identity/SigningKey.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace
{
using Json = nlohmann::json;
constexpr std::size_t MAX_BODY_BYTES = 4096;

std::int64_t _now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void _answer(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

int _serve(identity::CodeIssuer& issuer, const std::string& listen, int port)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    server.set_payload_max_length(MAX_BODY_BYTES);
    server.set_read_timeout(5, 0);
    server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        _answer(res, 200, {{"status", "ok"}});
    });
    server.Post("/v1/code", [&issuer](const httplib::Request& req, httplib::Response& res) {
        const Json body = Json::parse(req.body, nullptr, false);
        const auto player = body.is_object() ? body.find("player") : body.end();
        if (!body.is_object() || player == body.end() || !player->is_string() ||
            !identity::CodeIssuer::IsUsableName(player->get<std::string>()))
            return _answer(res, 400, {{"error", "player must be a name of 1 to 64 printable bytes"}});
        const std::string code = issuer.Issue(player->get<std::string>(), _now());
        if (code.empty())
        {
            std::cerr << "starhaul-id: a code could not be signed\n";
            return _answer(res, 500, {{"error", "the code could not be signed"}});
        }
        _answer(res, 200, {{"code", code}, {"expiresIn", identity::CodeIssuer::LIFETIME_S}});
    });
    if (!server.bind_to_port(listen, port))
    {
        std::cerr << "starhaul-id: cannot listen on " << listen << ":" << port << "\n";
        return 1;
    }
    std::thread stopper([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    std::cerr << "starhaul-id: listening on " << listen << ":" << port << "\n";
    server.listen_after_bind();
    stopper.join();
    std::cerr << "starhaul-id: stopped\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"starhaul-id: the desktop's game-service identity provider"};
    app.require_subcommand(1);
    std::string keyFile, listen = "127.0.0.1";
    int port = 8781;
    CLI::App* serve = app.add_subcommand("serve", "give signed codes to the desktop's accounts");
    serve->add_option("--key", keyFile, "the private key's file (made, mode 0600, when missing)")->required();
    serve->add_option("--listen", listen, "address to listen on");
    serve->add_option("--port", port, "port to listen on")->check(CLI::Range(0, 65535));
    CLI::App* publicKey =
        app.add_subcommand("public-key", "print the public key the store checks codes with");
    publicKey->add_option("--key", keyFile, "the private key's file (made, mode 0600, when missing)")
        ->required();
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::optional<identity::SigningKey> key = identity::SigningKey::LoadOrCreate(keyFile, error);
    if (!key)
    {
        std::cerr << "starhaul-id: " << error << "\n";
        return 1;
    }
    if (*publicKey)
    {
        std::cout << key->PublicPem();
        return 0;
    }
    identity::CodeIssuer issuer(std::move(*key));
    return _serve(issuer, listen, port);
}
