#pragma once
// A collection of subscriptions and other disposables that end together. Clearing ends them all and
// leaves the bag usable; disposing ends them and makes every later addition end at once.

#include <vector>

#include "engine/core/disposable.h"

namespace Engine {

class SubscriptionBag : public IDisposable {
public:
    SubscriptionBag() = default;
    /// Ends what the bag still holds.
    ~SubscriptionBag() override;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;

    /// Keeps `item` until Clear or Dispose; after Dispose the item is disposed at once. An empty item
    /// throws ArgumentNullError("disposable").
    void Add(Disposable item);
    /// Disposes every item, in the order added; items added meanwhile stay in the bag. The first
    /// exception an item throws is rethrown after all items were disposed.
    void Clear();
    /// Clears, and from now on disposes each added item at once.
    void Dispose() override;
    /// Disposes and forgets one item; false when the bag does not hold it.
    bool Remove(const Disposable& item);

    std::size_t Count() const { return _items.size(); }
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

inline const Disposable& Disposable::AddTo(SubscriptionBag& bag) const {
    bag.Add(*this);
    return *this;
}

/// Adds `d` to `bag` and every further bag, and returns it. An empty `d` throws
/// ArgumentNullError("disposable").
template <class... More>
const Disposable& AddTo(const Disposable& d, SubscriptionBag& bag, More&... more) {
    d.AddTo(bag);
    (d.AddTo(more), ...);
    return d;
}

}  // namespace Engine
