#pragma once
// A timeline of tweens and callbacks placed at times, run as one: Insert places a tween at a time,
// Append after everything so far; callbacks run once when the timeline reaches their time. The
// sequence drives its tweens itself (their own real-time switch is ignored; the sequence's counts).
// A sequence plays from its creation; Pause/Play suspend and resume it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace Engine {
namespace Detail {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool Goto(double elapsed) override;
    void Kill(bool complete) override;
    /// End of the last item, in seconds from the start of the sequence.
    double End() const;
    std::vector<Item> items;
    double appendEnd = 0;  ///< where Append places the next item

protected:
    void Apply(float, Exact) override {}
};

}  // namespace Detail

class Sequence {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<Detail::SequenceCore> core) : _core(std::move(core)) {}

    /// Places `tween` at `atSeconds` from the sequence's start; it must be active and in no other
    /// sequence.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Places `tween` at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    /// Runs `fn` once the sequence reaches `atSeconds`.
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    /// Runs `fn` at the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Lengthens the sequence by `seconds`.
    Sequence& AppendInterval(float seconds);
    Sequence& SetDelay(float seconds);
    Sequence& SetRealtime(bool realtime = true);
    Sequence& OnComplete(std::function<void()> fn);

    /// Resumes a paused sequence (a new sequence already plays).
    void Play() const;
    void Pause() const;
    /// Ends the sequence and its tweens without callbacks; with `complete`, every tween jumps to its
    /// end, the remaining callbacks run and then OnComplete.
    void Kill(bool complete = false) const;
    bool IsActive() const { return _core && _core->IsActive(); }
    bool IsPlaying() const { return IsActive() && !_core->paused; }
    /// Seconds from the start to the end of the last item.
    float Duration() const;
    explicit operator bool() const { return _core != nullptr; }

private:
    Detail::SequenceCore& Checked() const;
    std::shared_ptr<Detail::SequenceCore> _core;
};

}  // namespace Engine
