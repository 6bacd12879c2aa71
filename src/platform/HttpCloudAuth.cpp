/*
 * Signs a player in on the network's worker and hands the result back through the completion
 * queue. Both public sign-ins end in _signIn, which has the shared session make the request. A
 * success is stored as the current user just before the callback runs, so the callback already
 * sees it; a failure leaves the earlier user in place.
 */
#include "platform/HttpCloudAuth.h"

#include "platform/CompletionQueue.h"
#include "platform/SerialWorker.h"

#include <utility>

namespace platform
{

HttpCloudAuth::HttpCloudAuth(SerialWorker& network, CompletionQueue& completions,
                             std::shared_ptr<CloudSession> session)
    : m_network(network), m_completions(completions), m_session(std::move(session))
{}

void HttpCloudAuth::SignInAnonymously(AuthCallback callback)
{
    _signIn(CloudSession::Kind::ANONYMOUS, {}, std::move(callback));
}

void HttpCloudAuth::SignInWithServerAuthCode(const std::string& serverAuthCode, AuthCallback callback)
{
    if (serverAuthCode.empty())
    {
        // An empty code fails without a request, yet its answer still takes the queue like the
        // others.
        m_completions.Post([callback = std::move(callback)] {
            callback({RequestStatus::FAILURE, std::nullopt, "empty server auth code"});
        });
        return;
    }
    _signIn(CloudSession::Kind::GAME_SERVICE, serverAuthCode, std::move(callback));
}

bool HttpCloudAuth::IsOffline() const
{
    return m_session->IsOffline();
}

void HttpCloudAuth::_signIn(CloudSession::Kind kind, std::string code, AuthCallback callback)
{
    // The jobs capture the queue and the shared pointers instead of this, so they read no member
    // later.
    CompletionQueue& completions = m_completions;
    m_network.Post([&completions, session = m_session, currentUser = m_currentUser, kind,
                    code = std::move(code), callback = std::move(callback)]() mutable {
        AuthResult result = session->SignIn(kind, code);
        completions.Post([currentUser = std::move(currentUser), callback = std::move(callback),
                          result = std::move(result)] {
            if (result.Status == RequestStatus::SUCCESS)
                *currentUser = result.User;
            callback(result);
        });
    });
}

} // namespace platform
