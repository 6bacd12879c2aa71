// The hosted store's sign-in service over HTTP: the anonymous account of this device
// (known to the service by the device's secret) and game-service accounts (by the game
// service's server auth code). Requests run on the network's worker; results come back
// through the completion queue. See CloudSession for offline sign-ins.
#pragma once

#include "platform/CloudAuth.h"
#include "platform/CloudSession.h"

#include <memory>

namespace platform
{

class CompletionQueue;
class SerialWorker;

class HttpCloudAuth final : public CloudAuth
{
public:
    // network runs the requests (the same worker as the session's database); all three
    // must outlive every request issued here.
    HttpCloudAuth(SerialWorker& network, CompletionQueue& completions, std::shared_ptr<CloudSession> session);

    void SignInAnonymously(AuthCallback callback) override;
    void SignInWithServerAuthCode(const std::string& serverAuthCode, AuthCallback callback) override;
    std::optional<CloudUser> CurrentUser() const override { return *m_currentUser; }
    bool IsOffline() const override;

private:
    void _signIn(CloudSession::Kind kind, std::string code, AuthCallback callback);

    SerialWorker& m_network;
    CompletionQueue& m_completions;
    std::shared_ptr<CloudSession> m_session;
    // Main thread only; shared with pending completions so that they never outlive it.
    std::shared_ptr<std::optional<CloudUser>> m_currentUser = std::make_shared<std::optional<CloudUser>>();
};

} // namespace platform
