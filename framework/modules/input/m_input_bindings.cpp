// The gesture bindings of MInput, in binding order.
#include <cmath>

#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/modules/input/game_time_calls.h"
#include "framework/modules/input/m_input.h"

namespace Trevalo::Modules::Input {

using Engine::PointerEventData;
using Engine::Vec2;

// The subscription goes to LifetimeDisposables, which ends it. The handlers capture `this`, so
// subscribe through here rather than directly. Being a template defined in this source file, it
// can only be instantiated from the code here.
template <class F>
void MInput::On(const PointerSignal& signal, F&& handler) {
    LifetimeDisposables.Add(signal.Subscribe(std::forward<F>(handler)));
}

namespace {
float ScreenWidth() { return static_cast<float>(Engine::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Engine::Screen::Height()); }

// Stops exactly on `to` instead of overshooting, and returns before the division when the length
// is 0. From (0, 0) to (30, 40) with a step of 5, the length is 50 and the result is (3, 4).
Vec2 MoveTowards(Vec2 from, Vec2 to, float step) {
    const Vec2 d = to - from;
    const float length = d.Length();
    if (length <= step || length == 0) return to;
    return from + d / length * step;
}
}  // namespace

// The three drag handlers depend on their order: direction tracking, then the delayed position,
// then recognition. Both bags are emptied first, so no stillness check of an earlier press
// outlives a new binding.
void MInput::BindSwipeInput() {
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    _previousDragPosition = {};
    const PointerSignal& drag = _surface->OnDrag();

    // Direction tracking: a reversal restarts the axis from the previous drag position, which
    // _currentPointerPosition still holds here (recognition below updates it).
    On(drag, [this](const PointerEventData& e) {
        const Vec2 p = e.position;
        // With the previous x at 300 and the direction Right, a drag to 290 restarts the
        // horizontal axis, so the way back is measured from 300 and not from the original start.
        if ((p.x > _previousDragPosition.x && _swipeHorizontalDirection != SwipeDirection::Right) ||
            (p.x < _previousDragPosition.x && _swipeHorizontalDirection != SwipeDirection::Left))
            ResetHorizontalSwipe();
        // Set after the reset, because the reset also restarts the direction.
        _swipeHorizontalDirection = e.delta.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        if ((p.y > _previousDragPosition.y && _swipeVerticalDirection != SwipeDirection::Up) ||
            (p.y < _previousDragPosition.y && _swipeVerticalDirection != SwipeDirection::Down))
            ResetVerticalSwipe();
        _swipeVerticalDirection = e.delta.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        _previousDragPosition = p;
    });

    // Every drag position again, the look-back time later.
    _pointerPositionDelay = std::make_unique<DelayedCalls>(_pointerPositionTimeAgoTime);
    // The pending calls write to this object, so they have to be cancelled together with the other
    // subscriptions.
    LifetimeDisposables.Add(_pointerPositionDelay->CancelAsDisposable());
    On(drag, [this](const PointerEventData& e) {
        const Vec2 p = e.position;
        // `p` is captured by value: a position recorded at time t arrives at t + 0.5 s with the
        // default setting, whatever the pointer has done since.
        _pointerPositionDelay->Add([this, p] { _pointerPositionTimeAgo = p; });
    });

    On(drag, [this](const PointerEventData& e) {
        const Vec2 p = e.position;
        _currentPointerPosition = p;
        // A higher sensitivity shortens the distance. On a screen 1920 wide, 0.7 asks for 0.3 x
        // 1920 = 576 pixels and 0.55 for 864. A drag that starts at x = 100 fires at 676, and
        // again at 1540 without lifting.
        const float h = _horizontalSwipesCount == 0 ? _horizontalSwipeSensitivity : _secondHorizontalSwipeSensitivity;
        if (std::fabs(p.x - _swipeStartPositionX) >= (1 - h) * ScreenWidth()) {
            (p.x > _swipeStartPositionX ? OnSwipeRight : OnSwipeLeft).Fire();
            // Moving the start here makes the next swipe count from this point; otherwise every
            // later drag event would fire again.
            _swipeStartPositionX = p.x;
            ++_horizontalSwipesCount;
        }
        // The first vertical swipe is also measured in screen widths. A second sensitivity of 0
        // selects the whole screen height instead of a share of the width.
        float vertical = 0;
        if (_verticalSwipesCount == 0) vertical = (1 - _verticalSwipeSensitivity) * ScreenWidth();
        else if (_secondVerticalSwipeSensitivity != 0) vertical = (1 - _secondVerticalSwipeSensitivity) * ScreenWidth();
        else vertical = ScreenHeight();
        if (std::fabs(p.y - _swipeStartPositionY) >= vertical) {
            (p.y > _swipeStartPositionY ? OnSwipeUp : OnSwipeDown).Fire();
            _swipeStartPositionY = p.y;
            ++_verticalSwipesCount;
        }
    });

    On(_surface->OnPointerDown(), [this](const PointerEventData& e) {
        const Vec2 p = e.position;
        _currentPointerPosition = p;
        // Seeds the look-back value, so the press does not begin with a position left from the
        // previous one.
        _pointerPositionTimeAgo = p;
        _horizontalSwipesCount = 0;
        _verticalSwipesCount = 0;
        _swipeStartPositionX = p.x;
        _swipeStartPositionY = p.y;
        // A finger that rests or moves slowly restarts the axis from where it is: every update, the
        // look-back time later, compare the position then with the one the look-back time before.
        const float lookBack = _pointerPositionTimeAgoTime;
        // The bag owns both the per-frame subscription and its queued checks, so clearing it stops
        // the two together. The update handler shares ownership of `checks`, which keeps the queue
        // alive after this lambda returns.
        auto restartWhenStill = [this, lookBack](Engine::SubscriptionBag& bag, bool horizontal) {
            bag.Clear();
            auto checks = std::make_shared<DelayedCalls>(lookBack);
            bag.Add(checks->CancelAsDisposable());
            bag.Add(EveryUpdate([this, checks, horizontal] {
                checks->Add([this, horizontal] {
                    // With the defaults, an axis that moved less than 100 pixels in half a second
                    // restarts. Once drag events stop, the delayed position catches up with the
                    // current one, the difference falls to 0 and the axis restarts as well.
                    const Vec2 now = _currentPointerPosition.Value(), before = _pointerPositionTimeAgo.Value();
                    if (horizontal && std::fabs(now.x - before.x) < _swipeResetDistance) ResetHorizontalSwipe();
                    if (!horizontal && std::fabs(now.y - before.y) < _swipeResetDistance) ResetVerticalSwipe();
                });
            }));
        };
        restartWhenStill(_absenceOfPointerHorizontalMovementDisposable, true);
        restartWhenStill(_absenceOfPointerVerticalMovementDisposable, false);
    });

    On(_surface->OnPointerUp(), [this](const PointerEventData& e) {
        _currentPointerPosition = e.position;
        // Ends the per-frame checks with the press; they would otherwise go on resetting the axes
        // while nothing is held.
        _absenceOfPointerHorizontalMovementDisposable.Clear();
        _absenceOfPointerVerticalMovementDisposable.Clear();
    });
}

void MInput::BindHoldInput() {
    On(_surface->OnPointerDown(), [this](const PointerEventData&) {
        // Fired before IsPressed and the press time are set, so a listener must not rely on either
        // yet.
        OnHoldStarted.Fire();
        IsPressed = true;
        _pressGameTime = Engine::Time::GameTime();
    });
    On(_surface->OnPointerUp(), [this](const PointerEventData&) {
        // Subtracted in double and narrowed afterwards, which keeps short presses exact late in a
        // long session. Pressed at 12.0 and released at 13.5 gives 1.5. IsPressed is still true
        // for the listeners.
        OnHoldReleased.Fire(static_cast<float>(Engine::Time::GameTime() - _pressGameTime));
        IsPressed = false;
    });
}

void MInput::BindTapInput() {
    // Nothing waits for the release, so a press that turns into a hold or a swipe has already
    // counted as a tap.
    On(_surface->OnPointerDown(), [this](const PointerEventData& e) {
        OnTap.Fire();
        OnTapWithPosition.Fire(e.position);
        if (e.position.x > static_cast<float>(Engine::Screen::Width() / 2)) OnRightTap.Fire();
        else OnLeftTap.Fire();
    });
}

void MInput::BindJoystickInput() {
    const float scale = DistanceScale();
    _sMin = _sJoystickMinInputDistanceFromAnchor * scale;
    _sMax = _sJoystickMaxInputDistanceFromAnchor * scale;
    // With both distances at 0 the output mapping would divide by zero; a maximum of 1 leaves it a
    // usable range.
    if (_sMax == 0) _sMax = 1;
    StaticJoystickInputActive = false;

    // With a preset anchor, the position is read once, here, and a press alone already gives an
    // output. Otherwise each press sets the anchor and the joystick becomes active only when a
    // drag begins.
    if (_usePresetAnchorPosition) {
        if (Engine::RectTransform* preset = _presetAnchor.Get()) _staticAnchor = preset->AnchoredPosition();
        else LogError("_presetAnchor is not set: the static joystick is anchored at (0, 0).");
        StaticJoystickInputStartPoint = _staticAnchor;
        On(_surface->OnPointerDown(), [this](const PointerEventData& e) {
            CurrentStaticJoystickInput = JoystickOutput(_staticAnchor, e.position, _sMin, _sMax);
            StaticJoystickInputActive = true;
        });
        On(_surface->OnPointerUp(), [this](const PointerEventData&) { StaticJoystickInputActive = false; });
    } else {
        On(_surface->OnPointerDown(), [this](const PointerEventData& e) {
            _staticAnchor = e.position;
            StaticJoystickInputStartPoint = _staticAnchor;
        });
        On(_surface->OnDragBegin(), [this](const PointerEventData&) { StaticJoystickInputActive = true; });
        On(_surface->OnDragEnd(), [this](const PointerEventData&) { StaticJoystickInputActive = false; });
    }
    // Serves both modes. At scale 1 with distances 10 and 150, a pointer 80 pixels right of the
    // anchor gives (80 - 10) / 140 = 0.5, so (0.5, 0).
    On(_surface->OnDrag(), [this](const PointerEventData& e) { CurrentStaticJoystickInput = JoystickOutput(_staticAnchor, e.position, _sMin, _sMax); });
}

void MInput::BindPointerMovementInput() {
    _absenceOfPointerMovementDisposable.Clear();
    // Without this, the first drag of a press would report the jump from where the last press
    // ended.
    On(_surface->OnPointerDown(), [this](const PointerEventData& e) { _movementPosition = e.position; });
    On(_surface->OnDrag(), [this](const PointerEventData& e) {
        CurrentPointerMovement = e.position - _movementPosition;
        _movementPosition = e.position;
        // Each drag replaces the pending reset, so only a pause in the drag events lets the value
        // return to zero.
        _absenceOfPointerMovementDisposable.Clear();
        _absenceOfPointerMovementDisposable.Add(AfterGameTime(0.01f, [this] { CurrentPointerMovement = Vec2{}; }));
    });
    On(_surface->OnPointerUp(), [this](const PointerEventData&) { CurrentPointerMovement = Vec2{}; });
}

void MInput::BindDragDirectionalInput() {
    const float scale = DistanceScale();
    _anchorMax = _anchorPointMaxDistance * scale;
    _dMin = _dJoystickMinInputDistanceFromAnchor * scale;
    _anchorVelocity = _anchorPointVelocity * scale;
    _dMax = _dJoystickMaxInputDistanceFromAnchor * scale;
    if (_dMax == 0) _dMax = 1;
    DynamicJoystickInputActive = false;

    On(_surface->OnPointerDown(), [this](const PointerEventData& e) {
        _dynamicAnchor = e.position;
        // Gives the glide a target from this press before the first drag event arrives.
        _lastDragPosition = e.position;
        DynamicJoystickInputStartPoint = _dynamicAnchor;
    });
    On(_surface->OnDrag(), [this](const PointerEventData& e) {
        const Vec2 p = e.position;
        _lastDragPosition = p;
        // Without the glide the anchor jumps to half the maximum behind the pointer, on the side
        // it was already on. At 200 pixels with a maximum of 180 it lands 90 away, and the output
        // becomes (90 - 10) / 140, about 0.57.
        if (!_useSmoothAnchorMovement && Vec2::Distance(_dynamicAnchor, p) > _anchorMax)
            _dynamicAnchor = p + (_dynamicAnchor - p).Normalized() * (_anchorMax / 2);
        DynamicJoystickInputStartPoint = _dynamicAnchor;
        CurrentDynamicJoystickInput = JoystickOutput(_dynamicAnchor, p, _dMin, _dMax);
    });
    // The glide is a step per frame, so its speed follows the frame rate.
    if (_useSmoothAnchorMovement)
        LifetimeDisposables.Add(EveryUpdate([this] {
            // Follows the last drag position only while it is out of range. At 7 pixels per frame,
            // a distance of 200 shrinks to 193, 186 and 179, where the glide stops.
            if (!DynamicJoystickInputActive.Value() || Vec2::Distance(_dynamicAnchor, _lastDragPosition) <= _anchorMax) return;
            _dynamicAnchor = MoveTowards(_dynamicAnchor, _lastDragPosition, _anchorVelocity);
            DynamicJoystickInputStartPoint = _dynamicAnchor;
        }));
    On(_surface->OnDragBegin(), [this](const PointerEventData&) { DynamicJoystickInputActive = true; });
    On(_surface->OnDragEnd(), [this](const PointerEventData&) {
        // Zeroed before the flag drops, so whoever reacts to the flag already reads a centred
        // stick.
        CurrentDynamicJoystickInput = Vec2{};
        DynamicJoystickInputActive = false;
    });
}

// Bound last, so listeners find the swipe and joystick state already updated for the same event.
void MInput::BindOnDragEvents() {
    On(_surface->OnDragBegin(), [this](const PointerEventData& e) { OnDragBegin.Fire(e.position); });
    On(_surface->OnDrag(), [this](const PointerEventData& e) { OnDrag.Fire(e.position); });
    On(_surface->OnDragEnd(), [this](const PointerEventData& e) { OnDragEnd.Fire(e.position); });
}

}  // namespace Trevalo::Modules::Input
