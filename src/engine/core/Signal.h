// Typed, synchronous multicast callbacks. Handlers run in subscription order. A handler
// may remove itself or any other handler while the signal is being raised; a handler
// added during a raise first runs on the next raise. Removing then adding the same
// handler leaves it attached exactly once, which is how every subscriber in the game
// subscribes.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

// Identifies a handler so that it can be removed again: the subscribing object plus,
// for member functions, the member pointer's bytes.
struct HandlerKey
{
    const void* Object = nullptr;
    unsigned char Method[16] = {};

    bool operator==(const HandlerKey& other) const
    {
        return Object == other.Object && std::memcmp(Method, other.Method, sizeof(Method)) == 0;
    }

    template <typename MemberPointer>
    static HandlerKey Of(const void* object, MemberPointer method)
    {
        static_assert(sizeof(MemberPointer) <= sizeof(HandlerKey::Method));
        HandlerKey key;
        key.Object = object;
        std::memcpy(key.Method, &method, sizeof(MemberPointer));
        return key;
    }
};

template <typename... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;

    // Subscribes obj->method. Adding a handler that is already attached does nothing.
    template <typename C>
    void Add(C* obj, void (C::*method)(Args...))
    {
        Add(HandlerKey::Of(obj, method), [obj, method](Args... args) { (obj->*method)(args...); });
    }
    template <typename C>
    void Remove(C* obj, void (C::*method)(Args...))
    {
        Remove(HandlerKey::Of(obj, method));
    }

    // Subscribes any callable under a caller-chosen key (usually the subscriber's address).
    void Add(HandlerKey key, Handler handler)
    {
        for (const auto& slot : m_slots)
            if (slot->Alive && slot->Key == key)
                return;
        m_slots.push_back(std::make_shared<Slot>(Slot{key, std::move(handler), true}));
    }
    void Add(const void* owner, Handler handler) { Add(HandlerKey{owner, {}}, std::move(handler)); }

    void Remove(HandlerKey key)
    {
        for (auto& slot : m_slots)
            if (slot->Alive && slot->Key == key)
                slot->Alive = false;
        _compact();
    }
    void Remove(const void* owner) { Remove(HandlerKey{owner, {}}); }

    // Removes every handler whose key names this object, whatever its method.
    void RemoveAllOf(const void* object)
    {
        for (auto& slot : m_slots)
            if (slot->Alive && slot->Key.Object == object)
                slot->Alive = false;
        _compact();
    }

    void Clear()
    {
        for (auto& slot : m_slots)
            slot->Alive = false;
        _compact();
    }

    bool HasListeners() const
    {
        for (const auto& slot : m_slots)
            if (slot->Alive)
                return true;
        return false;
    }

    // Calls every handler attached when the raise began, in subscription order.
    void Raise(Args... args)
    {
        ++m_raising;
        const std::size_t count = m_slots.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            // Hold the slot: the handler may remove itself, and the list may grow meanwhile.
            std::shared_ptr<Slot> slot = m_slots[i];
            if (slot->Alive)
                slot->Call(args...);
        }
        --m_raising;
        _compact();
    }

private:
    struct Slot
    {
        HandlerKey Key;
        Handler Call;
        bool Alive;
    };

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
