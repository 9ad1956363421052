#pragma once
// Disposable tokens: what Subscribe returns and what a SubscriptionBag holds. Disposing ends the
// subscription (or runs the clean-up) once; disposing again does nothing. Header-only (with
// subscribers.h), so that the async module hands out the same tokens without linking this module.

#include <functional>
#include <memory>

namespace Engine {

class SubscriptionBag;

/// Something that can be ended. Implementations make Dispose idempotent.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

namespace Detail {
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> fn) : _fn(std::move(fn)) {}
    void Dispose() override {
        // Moved out first: the action may dispose this object again, or drop the last reference to it.
        auto fn = std::move(_fn);
        _fn = nullptr;
        if (fn) fn();
    }

private:
    std::function<void()> _fn;
};

class NothingDisposable final : public IDisposable {
public:
    void Dispose() override {}
};
}  // namespace Detail

/// A shared handle to an IDisposable. Copies refer to the same subscription, so disposing one copy
/// ends it for all. An empty Disposable (default-constructed) refers to nothing.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<IDisposable> impl) : _impl(std::move(impl)) {}

    /// A disposable that runs `onDispose` the first time it is disposed.
    static Disposable Create(std::function<void()> onDispose) {
        return Disposable(std::make_shared<Detail::ActionDisposable>(std::move(onDispose)));
    }
    /// A disposable that does nothing (not empty: bags accept it).
    static Disposable Nothing() { return Disposable(std::make_shared<Detail::NothingDisposable>()); }

    /// Ends the subscription; nothing happens when already disposed or empty.
    void Dispose() const {
        if (_impl) _impl->Dispose();
    }
    bool IsEmpty() const { return _impl == nullptr; }
    explicit operator bool() const { return _impl != nullptr; }
    /// Adds this subscription to `bag` and returns it; an empty disposable throws ArgumentNullError.
    const Disposable& AddTo(SubscriptionBag& bag) const;
    const std::shared_ptr<IDisposable>& Impl() const { return _impl; }
    bool operator==(const Disposable& o) const { return _impl == o._impl; }

private:
    std::shared_ptr<IDisposable> _impl;
};

}  // namespace Engine
