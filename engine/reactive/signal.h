#pragma once
// A stateless event stream. Firing calls the current subscribers synchronously, in subscription
// order, before Fire returns. A subscriber added during a firing is first called by the next firing;
// one disposed during a firing is not called after its disposal. Signal<> carries no value.

#include <memory>

#include "engine/core/object_memory.h"
#include "engine/reactive/observable.h"

namespace Engine {

template <class T = Unit>
class Signal : public StreamOps<Signal<T>, T> {
public:
    Signal() : _subscribers(std::allocate_shared<Detail::Subscribers<T>>(ObjectMemory::Allocator<Detail::Subscribers<T>>{})) {}
    /// A copy is a new signal without subscribers (so that objects holding signals can be copied).
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }

    /// Calls every subscriber with `value`. A subscriber's exception propagates to the caller.
    void Fire(const T& value) const { _subscribers->Deliver(value); }
    void Fire() const
        requires std::is_same_v<T, Unit>
    {
        _subscribers->Deliver(Unit{});
    }
    void Execute(const T& value) const { Fire(value); }
    void Execute() const
        requires std::is_same_v<T, Unit>
    {
        Fire();
    }

    /// `handler` takes (const T&) or nothing. The token stays valid after the signal is gone.
    template <class F>
    Disposable Subscribe(F&& handler) const {
        return _subscribers->TokenFor(_subscribers->Add(Detail::AdaptHandler<T>(std::forward<F>(handler))));
    }
    /// Subscriptions made through the stream end with their token; the stream outlives nothing: once
    /// the signal is destroyed it delivers no more.
    Observable<T> AsObservable() const {
        std::weak_ptr<Detail::Subscribers<T>> weak = _subscribers;
        return Observable<T>([weak](Observer<T> o) {
            auto list = weak.lock();
            if (!list) return Disposable::Nothing();
            return list->TokenFor(list->Add(std::move(o.next)));
        });
    }
    /// Ends every subscription.
    void Clear() const { _subscribers->RemoveAll(); }
    std::size_t SubscriberCount() const { return _subscribers->Count(); }

private:
    std::shared_ptr<Detail::Subscribers<T>> _subscribers;
};

}  // namespace Engine
