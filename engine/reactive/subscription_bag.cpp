/*
 * Ends a group of disposables together, in the order they were added. Dispose sets its flag before
 * clearing, so an item added by another item's disposal ends at once, while during a plain Clear
 * it stays in the bag.
 */
#include "engine/reactive/subscription_bag.h"

#include <exception>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace Engine {
SubscriptionBag::~SubscriptionBag() {
    try {
        Clear();
    } catch (const std::exception& e) {
        Log::Error(std::string("A subscription failed while its bag was destroyed: ") + e.what());
    }
}

void SubscriptionBag::Add(Disposable item) {
    if (item.IsEmpty()) throw ArgumentNullError("disposable");
    if (_disposed) {
        item.Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void SubscriptionBag::Clear() {
    std::vector<Disposable> items;
    // Swapped out first, so a disposal that adds or removes items cannot invalidate this loop.
    items.swap(_items);
    std::exception_ptr first;
    for (auto& d : items) {
        try {
            d.Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void SubscriptionBag::Dispose() {
    _disposed = true;
    Clear();
}

bool SubscriptionBag::Remove(const Disposable& item) {
    for (auto it = _items.begin(); it != _items.end(); ++it)
        if (*it == item) {
            // Taken out of the list before disposing, since the disposal may itself change the
            // bag.
            Disposable d = std::move(*it);
            _items.erase(it);
            d.Dispose();
            return true;
        }
    return false;
}

}  // namespace Engine
