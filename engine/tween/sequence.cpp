/*
 * Runs a timeline by moving one clock and passing each tween its own share of it. Sequence is a
 * handle that validates arguments and adds items to a shared SequenceCore; the core's Goto walks
 * those items in the order they were added, not by time. The end of the timeline is computed from
 * the items whenever it is needed, so items added while it plays still count.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/errors.h"

namespace Engine {
namespace Detail {

// A tween at 2 with a delay of 0.5 and a span of 1 ends at 3.5. A callback item has no length, and
// an interval has no item at all, so duration holds the end for intervals.
double SequenceCore::End() const {
    double end = 0;
    for (const auto& it : items) end = std::max(end, it.at + (it.tween ? it.tween->delay + it.tween->Span() : 0.0));
    return std::max(end, static_cast<double>(duration));
}

bool SequenceCore::Goto(double to) {
    if (state != State::Active) return false;
    elapsed = to;
    if (elapsed < delay) return true;
    started = true;
    const double local = elapsed - delay;
    // By index: a callback may insert more items.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.tween) {
            if (it.tween->IsActive() && local >= it.at) {
                // A callback may insert items and so reallocate the vector, which would leave `it`
                // dangling; the local copies of the tween and of the function outlive that.
                std::shared_ptr<TweenCore> t = it.tween;
                t->Goto(local - it.at);
            }
        } else if (!it.fired && local >= it.at) {
            // Set before the call, so a callback that moves the sequence again does not run twice.
            it.fired = true;
            std::function<void()> fn = it.callback;
            fn();
        }
        if (state != State::Active) return false;
    }
    if (onUpdate) onUpdate();
    if (state == State::Active && local >= End()) Finish();
    return state == State::Active;
}

void SequenceCore::Kill(bool complete) {
    if (state != State::Active) return;
    if (complete) {
        paused = false;
        // Goto runs the callbacks not yet fired; tweens still active after it are then brought to
        // their ends. Finish is called here only if Goto has not already done so.
        Goto(delay + End());
        for (auto& it : items)
            if (it.tween) it.tween->Kill(true);
        if (state == State::Active) Finish();
        return;
    }
    state = State::Killed;
    for (auto& it : items)
        if (it.tween) it.tween->Kill(false);
}

}  // namespace Detail

Detail::SequenceCore& Sequence::Checked() const {
    if (!_core) throw NullReferenceError("This sequence handle is empty.");
    return *_core;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (!(atSeconds >= 0)) throw ArgumentOutOfRangeError("atSeconds", "A sequence time cannot be negative.");
    auto& c = Checked();
    const auto& t = tween.Core();
    if (!t) throw ArgumentNullError("tween");
    if (t->parent || t.get() == &c) throw InvalidOperationError("The tween already belongs to a sequence.");
    if (!t->IsActive()) throw InvalidOperationError("The tween has already ended.");
    t->parent = &c;
    t->elapsed = 0;  // the sequence's clock drives it from now on
    c.items.push_back({atSeconds, t, nullptr, false});
    // appendEnd only grows, so inserting an early tween does not pull back the place for the next
    // Append.
    c.appendEnd = std::max(c.appendEnd, c.End());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Insert(static_cast<float>(std::max(Checked().appendEnd, Checked().End())), tween); }

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (!fn) throw ArgumentNullError("fn");
    if (!(atSeconds >= 0)) throw ArgumentOutOfRangeError("atSeconds", "A sequence time cannot be negative.");
    auto& c = Checked();
    c.items.push_back({atSeconds, nullptr, std::move(fn), false});
    c.duration = std::max(c.duration, atSeconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(static_cast<float>(std::max(Checked().appendEnd, Checked().End())), std::move(fn));
}

// With an end at 2, an interval of 1 moves appendEnd to 3, where the next Append lands. Raising
// duration as well makes a trailing interval count as playing time.
Sequence& Sequence::AppendInterval(float seconds) {
    if (!(seconds >= 0)) throw ArgumentOutOfRangeError("seconds");
    auto& c = Checked();
    c.appendEnd = std::max(c.appendEnd, c.End()) + seconds;
    c.duration = static_cast<float>(std::max(static_cast<double>(c.duration), c.appendEnd));
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (!(seconds >= 0)) throw ArgumentOutOfRangeError("seconds", "A delay cannot be negative.");
    Checked().delay = seconds;
    return *this;
}
Sequence& Sequence::SetRealtime(bool realtime) {
    Checked().realtime = realtime;
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
    Checked().onComplete = std::move(fn);
    return *this;
}
void Sequence::Play() const { Checked().paused = false; }
void Sequence::Pause() const { Checked().paused = true; }
void Sequence::Kill(bool complete) const {
    if (_core) _core->Kill(complete);
}
float Sequence::Duration() const { return static_cast<float>(Checked().End()); }

}  // namespace Engine
