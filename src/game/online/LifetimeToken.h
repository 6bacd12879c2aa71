// Lets a callback that arrives after its owner is gone find that out. Outside services
// answer through the completion queue, possibly after the object that asked (a login
// screen, a sign-in attempt) has been destroyed: the owner keeps a token, each callback
// keeps a watcher and does nothing once the token has gone.
#pragma once

#include <memory>

namespace game
{

class LifetimeToken
{
public:
    LifetimeToken() = default;
    LifetimeToken(const LifetimeToken&) = delete;
    LifetimeToken& operator=(const LifetimeToken&) = delete;

    // A watcher whose expired() turns true when this token is destroyed.
    std::weak_ptr<const void> Watch() const { return m_token; }

private:
    std::shared_ptr<const void> m_token = std::make_shared<int>(0);
};

} // namespace game
