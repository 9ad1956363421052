#pragma once
// A value holder that announces its changes. Subscribing delivers the current value first, then every
// change; assigning a value equal to the current one notifies nobody. A ReadOnlyReactiveValue views
// the same value without the right to change it.

#include <concepts>
#include <memory>

#include "engine/core/object_memory.h"
#include "engine/core/reflection.h"
#include "engine/reactive/observable.h"

namespace Engine {

template <class T>
class ReadOnlyReactiveValue;

namespace Detail {
template <class T>
struct ReactiveCore : Subscribers<T> {
    explicit ReactiveCore(T v) : value(std::move(v)) {}
    T value;
};

template <class T>
Disposable SubscribeCurrentFirst(const std::shared_ptr<ReactiveCore<T>>& core, std::function<void(const T&)> fn) {
    auto slot = core->Add(std::move(fn));
    Disposable token = core->TokenFor(slot);
    // A copy: the subscriber may change the value while it reads it.
    const T current = core->value;
    core->DeliverTo(slot, current);
    return token;
}

template <class T>
Observable<T> ObservableOf(const std::shared_ptr<ReactiveCore<T>>& core) {
    std::weak_ptr<ReactiveCore<T>> weak = core;
    return Observable<T>([weak](Observer<T> o) {
        auto c = weak.lock();
        if (!c) return Disposable::Nothing();
        return SubscribeCurrentFirst<T>(c, std::move(o.next));
    });
}
}  // namespace Detail

template <class T>
class ReactiveValue : public StreamOps<ReactiveValue<T>, T> {
public:
    ReactiveValue() : ReactiveValue(T{}) {}
    // The core lives in object memory, beside the components that hold most values.
    ReactiveValue(T initial)
        : _core(std::allocate_shared<Detail::ReactiveCore<T>>(ObjectMemory::Allocator<Detail::ReactiveCore<T>>{}, std::move(initial))) {}
    /// A copy holds the same value and has no subscribers.
    ReactiveValue(const ReactiveValue& other) : ReactiveValue(other.Value()) {}
    /// Assigns the other's value (notifying when it differs); subscribers stay.
    ReactiveValue& operator=(const ReactiveValue& other) {
        if (this != &other) SetValue(other.Value());
        return *this;
    }
    ReactiveValue& operator=(const T& value) {
        SetValue(value);
        return *this;
    }

    const T& Value() const { return _core->value; }
    /// Stores `value` and notifies every subscriber, unless it equals the current value.
    void SetValue(const T& value) {
        if constexpr (std::equality_comparable<T>)
            if (_core->value == value) return;
        SetValueAndForceNotify(value);
    }
    /// Stores `value` and notifies every subscriber even when it did not change.
    void SetValueAndForceNotify(const T& value) {
        _core->value = value;
        const T delivered = _core->value;
        _core->Deliver(delivered);
    }

    /// `handler` takes (const T&) or nothing; it is called with the current value before Subscribe
    /// returns, then with every change.
    template <class F>
    Disposable Subscribe(F&& handler) const {
        return Detail::SubscribeCurrentFirst<T>(_core, Detail::AdaptHandler<T>(std::forward<F>(handler)));
    }
    /// The same value, without SetValue. Lives on even if this holder is destroyed.
    ReadOnlyReactiveValue<T> ReadOnly() const { return ReadOnlyReactiveValue<T>(_core); }
    Observable<T> AsObservable() const { return Detail::ObservableOf<T>(_core); }
    std::size_t SubscriberCount() const { return _core->Count(); }

private:
    std::shared_ptr<Detail::ReactiveCore<T>> _core;
};

template <class T>
class ReadOnlyReactiveValue : public StreamOps<ReadOnlyReactiveValue<T>, T> {
public:
    const T& Value() const { return _core->value; }
    template <class F>
    Disposable Subscribe(F&& handler) const {
        return Detail::SubscribeCurrentFirst<T>(_core, Detail::AdaptHandler<T>(std::forward<F>(handler)));
    }
    Observable<T> AsObservable() const { return Detail::ObservableOf<T>(_core); }

private:
    friend class ReactiveValue<T>;
    explicit ReadOnlyReactiveValue(std::shared_ptr<Detail::ReactiveCore<T>> core) : _core(std::move(core)) {}
    std::shared_ptr<Detail::ReactiveCore<T>> _core;
};

/// Serialized ReactiveValue fields hold their current value. `load` reads it; `store` assigns it
/// through SetValue, so subscribers present at that moment are notified when it changes (content
/// loading and Instantiate store before anyone subscribes).
template <class T>
struct HasOwnDescriber<ReactiveValue<T>> : std::true_type {};

template <class T>
struct Describer<ReactiveValue<T>> {
    static TypeDesc Make() {
        const TypeDesc& e = Describe<T>();
        auto d = Detail::Base<ReactiveValue<T>>(ValueKind::Wrapper, "reactive<" + e.name + ">");
        d.element = &e;
        d.load = [](const void* w, void* out) { *static_cast<T*>(out) = static_cast<const ReactiveValue<T>*>(w)->Value(); };
        d.store = [](void* w, const void* in) { static_cast<ReactiveValue<T>*>(w)->SetValue(*static_cast<const T*>(in)); };
        return d;
    }
};

}  // namespace Engine
