#pragma once
// The subscriber list shared by Signal, ReactiveValue and the streams: synchronous delivery in
// subscription order, safe against subscribing and disposing from inside a delivery.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/disposable.h"

namespace Engine {

/// The value of a stream that carries no value (Signal<>, timers).
struct Unit {
    bool operator==(const Unit&) const = default;
};

namespace Detail {

/// Wraps a callback taking either (const T&) or nothing.
template <class T, class F>
std::function<void(const T&)> AdaptHandler(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<Fn&>, "a subscriber takes the stream's value (const T&) or nothing");
        return [fn = Fn(std::forward<F>(f))](const T&) mutable { fn(); };
    }
}

template <class T>
class Subscribers : public std::enable_shared_from_this<Subscribers<T>> {
public:
    using Handler = std::function<void(const T&)>;

    struct Slot {
        Handler fn;
        bool alive = true;
    };

    /// Adds a subscriber at the end; it is not called by a delivery already running.
    std::shared_ptr<Slot> Add(Handler fn) {
        auto slot = std::make_shared<Slot>();
        slot->fn = fn ? std::move(fn) : Handler([](const T&) {});
        _slots.push_back(slot);
        return slot;
    }

    /// A disposable that removes `slot`; safe after this list is gone.
    Disposable TokenFor(const std::shared_ptr<Slot>& slot) {
        return Disposable(std::make_shared<Token>(this->weak_from_this(), slot));
    }

    /// Calls the subscribers present when the delivery starts, skipping those disposed meanwhile.
    void Deliver(const T& value) {
        const std::size_t n = _slots.size();
        ++_delivering;
        struct Exit {
            Subscribers* self;
            ~Exit() {
                if (--self->_delivering == 0 && self->_dirty) self->Compact();
            }
        } exit{this};
        for (std::size_t i = 0; i < n; ++i) {
            std::shared_ptr<Slot> s = _slots[i];  // a copy: subscribing may reallocate the list
            if (s->alive) s->fn(value);
        }
    }

    /// Calls one subscriber outside a full delivery (a ReactiveValue's current value on subscribe).
    void DeliverTo(const std::shared_ptr<Slot>& slot, const T& value) {
        ++_delivering;
        struct Exit {
            Subscribers* self;
            ~Exit() {
                if (--self->_delivering == 0 && self->_dirty) self->Compact();
            }
        } exit{this};
        if (slot->alive) slot->fn(value);
    }

    void Remove(const std::shared_ptr<Slot>& slot) {
        if (!slot->alive) return;
        slot->alive = false;
        if (_delivering > 0) {
            _dirty = true;  // the handler may be running: it is dropped after the delivery
            return;
        }
        // The handler and what it holds go now; the entry waits until the dead are half the list, so
        // a signal with a subscriber per bot does not shift them all each time one leaves.
        Handler dropped;
        dropped.swap(slot->fn);
        if (++_dead * 2 > _slots.size()) Compact();
    }

    void RemoveAll() {
        for (auto& s : _slots) s->alive = false;
        if (_delivering > 0) {
            _dirty = true;
        } else {
            _slots.clear();
            _dead = 0;
        }
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& s : _slots) n += s->alive ? 1 : 0;
        return n;
    }

private:
    class Token final : public IDisposable {
    public:
        Token(std::weak_ptr<Subscribers> list, std::weak_ptr<Slot> slot) : _list(std::move(list)), _slot(std::move(slot)) {}
        void Dispose() override {
            auto slot = _slot.lock();
            if (!slot) return;
            _slot.reset();
            if (auto list = _list.lock()) list->Remove(slot);
            else slot->alive = false;
        }

    private:
        std::weak_ptr<Subscribers> _list;
        std::weak_ptr<Slot> _slot;
    };

    void Compact() {
        _dirty = false;
        _dead = 0;
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    int _delivering = 0;
    bool _dirty = false;
    std::size_t _dead = 0;  // entries removed outside a delivery, not yet squeezed out
};

}  // namespace Detail
}  // namespace Engine
