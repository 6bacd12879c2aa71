// What a black hole asks of a missile caught in it: its engine off on the way in, back on
// the way out, and its end at the centre. Each call goes to the missile's own operation of
// that name and does nothing for a missile that has none, so the black hole asks nothing
// more of the missile than the operations it offers.
#pragma once

namespace game
{

template <typename Missile> void EnterOnBlackHole(Missile& missile)
{
    if constexpr (requires { missile.EnterOnBlackHole(); })
        missile.EnterOnBlackHole();
}

template <typename Missile> void ExitBlackHole(Missile& missile)
{
    if constexpr (requires { missile.ExitBlackHole(); })
        missile.ExitBlackHole();
}

template <typename Missile> void DeadOnBlackHole(Missile& missile)
{
    if constexpr (requires { missile.DeadOnBlackHole(); })
        missile.DeadOnBlackHole();
}

} // namespace game
