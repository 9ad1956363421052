#pragma once
// The input manager: turns the pointer events of one full-screen input surface (a UI image with
// PointerEvents) into gesture streams: taps, press and hold, four-way swipes that may repeat during
// one drag, a static and a dynamic virtual joystick, the pointer's movement and plain drag events.
// Everything is bound once, in the initialisation, and stays live until the manager is disabled.
//
// Positions are screen pixels (origin bottom-left) as the event system reports them; thresholds use
// Engine::Screen's size; every timer runs on game time. For one pointer event the subscribers run in
// binding order: swipes, hold, tap, static joystick, pointer movement, dynamic joystick, drag events.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflected.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "engine/ui/pointer_handlers.h"
#include "framework/managers/managers.h"

namespace Trevalo::Modules::Input {

class DelayedCalls;

class MInput : public Trevalo::Core::ManagersCore::Manager<MInput> {
    ENGINE_REFLECTED(MInput)
public:
    enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };
    ENGINE_REFLECTED_NESTED_ENUM(SwipeDirection)

    MInput();
    ~MInput() override;

    // ---- taps: fired on pointer down
    Engine::Signal<> OnTap;
    /// On the left half (x <= screen width / 2, integer division) or the right half.
    Engine::Signal<> OnLeftTap;
    Engine::Signal<> OnRightTap;
    Engine::Signal<Engine::Vec2> OnTapWithPosition;

    // ---- swipes
    Engine::Signal<> OnSwipeUp;
    Engine::Signal<> OnSwipeDown;
    Engine::Signal<> OnSwipeLeft;
    Engine::Signal<> OnSwipeRight;

    // ---- press and hold
    Engine::Signal<> OnHoldStarted;
    /// The press's duration in seconds of game time.
    Engine::Signal<float> OnHoldReleased;
    Engine::ReactiveValue<bool> IsPressed{false};

    /// Movement since the previous drag event, in pixels; zero 10 ms of game time after the last one.
    Engine::ReactiveValue<Engine::Vec2> CurrentPointerMovement;

    // ---- joysticks: outputs have a length of 0 to 1
    Engine::ReactiveValue<bool> StaticJoystickInputActive{false};
    Engine::ReactiveValue<Engine::Vec2> StaticJoystickInputStartPoint;
    Engine::ReactiveValue<Engine::Vec2> CurrentStaticJoystickInput;
    Engine::ReactiveValue<bool> DynamicJoystickInputActive{false};
    Engine::ReactiveValue<Engine::Vec2> DynamicJoystickInputStartPoint;
    Engine::ReactiveValue<Engine::Vec2> CurrentDynamicJoystickInput;

    // ---- drag events, with the pointer position
    Engine::Signal<Engine::Vec2> OnDragBegin;
    Engine::Signal<Engine::Vec2> OnDrag;
    Engine::Signal<Engine::Vec2> OnDragEnd;

    bool StaticJoystickUsePresetAnchorPosition() const { return _usePresetAnchorPosition; }

    /// The swipe count, direction and start of one axis restart at the current pointer position.
    void ResetHorizontalSwipe();
    void ResetVerticalSwipe();

    /// The joystick mapping: zero inside the dead zone `minDistance`, else the direction from `anchor`
    /// to `pointer` times the distance beyond the dead zone over (maxDistance - minDistance), clamped
    /// to 0..1; a distance of 1e-5 or less has no direction.
    static Engine::Vec2 JoystickOutput(Engine::Vec2 anchor, Engine::Vec2 pointer, float minDistance, float maxDistance);
    /// (screen width x screen height) / (1920 x 1080): how the reference distances are rescaled.
    static float DistanceScale();

    /// Editor-set; they take effect at the next initialisation. Distances are pixels of a 1920x1080
    /// screen.
    struct Settings {
        float dJoystickMinInputDistanceFromAnchor = 10;
        float dJoystickMaxInputDistanceFromAnchor = 150;
        float anchorPointMaxDistance = 180;
        bool useSmoothAnchorMovement = true;
        float anchorPointVelocity = 7;  ///< pixels per frame
        float sJoystickMinInputDistanceFromAnchor = 10;
        float sJoystickMaxInputDistanceFromAnchor = 150;
        bool usePresetAnchorPosition = false;
        float horizontalSwipeSensitivity = 0.7f;
        float verticalSwipeSensitivity = 0.7f;
        float secondHorizontalSwipeSensitivity = 0.55f;
        float secondVerticalSwipeSensitivity = 0.55f;  ///< 0: a further vertical swipe needs the screen height
        float swipeResetDistance = 100;
        float pointerPositionTimeAgoTime = 0.5f;  ///< seconds
    };
    Settings GetSettings() const;
    void ApplySettings(const Settings& s);
    void SetInputImage(Engine::Image* image);
    void SetPresetAnchor(Engine::RectTransform* anchor);

protected:
    Engine::Task<> ManagerInitialization() override;
    void OnManagerDisable() override;

    void BindSwipeInput();
    void BindHoldInput();
    void BindTapInput();
    void BindJoystickInput();
    void BindPointerMovementInput();
    void BindDragDirectionalInput();
    void BindOnDragEvents();

private:
    using PointerSignal = Engine::Signal<Engine::PointerEventData>;
    template <class F>
    void On(const PointerSignal& signal, F&& handler);

    // Editor-set.
    Engine::Handle<Engine::Image> _inputImage;
    float _dJoystickMinInputDistanceFromAnchor = 10;
    float _dJoystickMaxInputDistanceFromAnchor = 150;
    float _anchorPointMaxDistance = 180;
    bool _useSmoothAnchorMovement = true;
    float _anchorPointVelocity = 7;
    float _sJoystickMinInputDistanceFromAnchor = 10;
    float _sJoystickMaxInputDistanceFromAnchor = 150;
    bool _usePresetAnchorPosition = false;
    Engine::Handle<Engine::RectTransform> _presetAnchor;
    float _horizontalSwipeSensitivity = 0.7f;
    float _verticalSwipeSensitivity = 0.7f;
    float _secondHorizontalSwipeSensitivity = 0.55f;
    float _secondVerticalSwipeSensitivity = 0.55f;
    float _swipeResetDistance = 100;
    float _pointerPositionTimeAgoTime = 0.5f;

    // Swipes.
    int _horizontalSwipesCount = 0;
    int _verticalSwipesCount = 0;
    float _swipeStartPositionX = 0;
    float _swipeStartPositionY = 0;
    SwipeDirection _swipeHorizontalDirection = SwipeDirection::None;
    SwipeDirection _swipeVerticalDirection = SwipeDirection::None;
    Engine::ReactiveValue<Engine::Vec2> _pointerPositionTimeAgo;
    Engine::ReactiveValue<Engine::Vec2> _currentPointerPosition;
    Engine::Vec2 _previousDragPosition;
    std::unique_ptr<DelayedCalls> _pointerPositionDelay;

    // Hold, joysticks, movement: the rescaled distances are kept apart from the settings, so that a
    // second initialisation scales the settings again rather than its own results.
    double _pressGameTime = 0;
    float _sMin = 0, _sMax = 1, _dMin = 0, _dMax = 1, _anchorMax = 0, _anchorVelocity = 0;
    Engine::Vec2 _staticAnchor;
    Engine::Vec2 _dynamicAnchor;
    Engine::Vec2 _lastDragPosition;
    Engine::Vec2 _movementPosition;

    Engine::SubscriptionBag _absenceOfPointerHorizontalMovementDisposable;
    Engine::SubscriptionBag _absenceOfPointerVerticalMovementDisposable;
    Engine::SubscriptionBag _absenceOfPointerMovementDisposable;

    Engine::Handle<Engine::PointerEvents> _surface;
};

}  // namespace Trevalo::Modules::Input
