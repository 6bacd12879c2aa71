// Typed, synchronous multicast callbacks. Handlers run in subscription order. Anyone may
// subscribe; only the owner raises: `Signal<Owner, Args...>` makes its Owner a friend and
// keeps Raise private, so a signal member is a subscribe-only face to every other object.
//
// Subscribing is one call, Connect, which returns a Connection: the handler stays attached
// while the connection lives and is detached when it is destroyed, reassigned or
// disconnected. A handler may disconnect itself or any other handler while the signal is
// being raised; a handler connected during a raise first runs on the next raise. A
// connection that outlives its signal does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

namespace detail
{
// What a connection holds of its handler: whether it is still attached.
struct SignalSlotState
{
    bool Alive = true;
};
} // namespace detail

// A handler's attachment to one signal. Move-only; detaches the handler when it goes.
class [[nodiscard]] Connection
{
public:
    Connection() = default;
    Connection(Connection&& other) noexcept : m_slot(std::move(other.m_slot)) {}
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            Disconnect();
            m_slot = std::move(other.m_slot);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Detaches the handler now; later raises do not call it. Doing it twice does nothing.
    void Disconnect()
    {
        if (const std::shared_ptr<detail::SignalSlotState> slot = m_slot.lock())
            slot->Alive = false;
        m_slot.reset();
    }
    // Lets the handler stay attached for as long as the signal lives, with no handle to
    // detach it: for a handler whose object dies with the signal's owner (a panel wiring
    // a button of its own tree).
    void Release() { m_slot.reset(); }
    // Whether the handler is still attached to a live signal.
    bool Connected() const
    {
        const std::shared_ptr<detail::SignalSlotState> slot = m_slot.lock();
        return slot && slot->Alive;
    }

private:
    template <typename Owner, typename... Args> friend class Signal;
    explicit Connection(std::weak_ptr<detail::SignalSlotState> slot) : m_slot(std::move(slot)) {}

    std::weak_ptr<detail::SignalSlotState> m_slot;
};

// Connections held together and dropped together (an object's subscriptions of a level).
class Connections
{
public:
    void Add(Connection connection) { m_connections.push_back(std::move(connection)); }
    void DisconnectAll() { m_connections.clear(); }
    bool Empty() const { return m_connections.empty(); }

private:
    std::vector<Connection> m_connections;
};

template <typename Owner, typename... Args> class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Attaches a handler for as long as the returned connection lives.
    Connection Connect(Handler handler)
    {
        _compact();
        auto slot = std::make_shared<Slot>();
        slot->Call = std::move(handler);
        m_slots.push_back(slot);
        return Connection(std::weak_ptr<detail::SignalSlotState>(slot));
    }
    // Attaches obj->method; obj must outlive the connection.
    template <typename C, typename... Params> Connection Connect(C* obj, void (C::*method)(Params...))
    {
        return Connect([obj, method](Args... args) { (obj->*method)(args...); });
    }

    // Whether any handler is attached.
    bool HasListeners() const
    {
        for (const auto& slot : m_slots)
            if (slot->Alive)
                return true;
        return false;
    }

private:
    friend Owner;

    struct Slot : detail::SignalSlotState
    {
        Handler Call;
    };

    // Calls every handler attached when the raise began, in subscription order.
    void Raise(Args... args)
    {
        ++m_raising;
        const std::size_t count = m_slots.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            // Hold the slot: the handler may detach itself, and the list may grow meanwhile.
            std::shared_ptr<Slot> slot = m_slots[i];
            if (slot->Alive)
                slot->Call(args...);
        }
        --m_raising;
        _compact();
    }

    void _compact()
    {
        if (m_raising > 0)
            return;
        std::erase_if(m_slots, [](const std::shared_ptr<Slot>& slot) { return !slot->Alive; });
    }

    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_raising = 0;
};

} // namespace engine
