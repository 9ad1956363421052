/*
 * Sets up the input manager: it describes the manager's fields to reflection, copies its tuning
 * values in and out, and prepares the surface that receives pointer events. Initialization needs
 * the input image, finds or adds the pointer component on it, and then makes the gesture bindings
 * one after another. The joystick and swipe-reset helpers hold the arithmetic and state changes
 * for gestures.
 */
#include "framework/modules/input/m_input.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/platform/input.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "framework/modules/input/game_time_calls.h"

namespace Trevalo::Modules::Input {

ENGINE_ENUM(MInput::SwipeDirection) {
    Engine::ReflectEnum<MInput::SwipeDirection>({{"None", MInput::SwipeDirection::None},
                                                 {"Right", MInput::SwipeDirection::Right},
                                                 {"Left", MInput::SwipeDirection::Left},
                                                 {"Up", MInput::SwipeDirection::Up},
                                                 {"Down", MInput::SwipeDirection::Down}},
                                                "Trevalo.Modules.Input.MInput.SwipeDirection");
}

// Each name is paired by hand with its member. The image and the preset anchor are reflected too,
// although Settings leaves them out.
ENGINE_REFLECT(MInput, "Trevalo.Modules.Input.MInput") {
    r.Field("_inputImage", &MInput::_inputImage)
        .Field("_dJoystickMinInputDistanceFromAnchor", &MInput::_dJoystickMinInputDistanceFromAnchor)
        .Field("_dJoystickMaxInputDistanceFromAnchor", &MInput::_dJoystickMaxInputDistanceFromAnchor)
        .Field("_anchorPointMaxDistance", &MInput::_anchorPointMaxDistance)
        .Field("_useSmoothAnchorMovement", &MInput::_useSmoothAnchorMovement)
        .Field("_anchorPointVelocity", &MInput::_anchorPointVelocity)
        .Field("_sJoystickMinInputDistanceFromAnchor", &MInput::_sJoystickMinInputDistanceFromAnchor)
        .Field("_sJoystickMaxInputDistanceFromAnchor", &MInput::_sJoystickMaxInputDistanceFromAnchor)
        .Field("_usePresetAnchorPosition", &MInput::_usePresetAnchorPosition)
        .Field("_presetAnchor", &MInput::_presetAnchor)
        .Field("_horizontalSwipeSensitivity", &MInput::_horizontalSwipeSensitivity)
        .Field("_verticalSwipeSensitivity", &MInput::_verticalSwipeSensitivity)
        .Field("_secondHorizontalSwipeSensitivity", &MInput::_secondHorizontalSwipeSensitivity)
        .Field("_secondVerticalSwipeSensitivity", &MInput::_secondVerticalSwipeSensitivity)
        .Field("_swipeResetDistance", &MInput::_swipeResetDistance)
        .Field("_pointerPositionTimeAgoTime", &MInput::_pointerPositionTimeAgoTime);
}

MInput::MInput() = default;
MInput::~MInput() = default;

// Filled by position, so the order must match the members of Settings: two swapped floats would
// still compile. A new setting also belongs in ApplySettings, which copies by name.
MInput::Settings MInput::GetSettings() const {
    return {_dJoystickMinInputDistanceFromAnchor, _dJoystickMaxInputDistanceFromAnchor, _anchorPointMaxDistance, _useSmoothAnchorMovement,
            _anchorPointVelocity, _sJoystickMinInputDistanceFromAnchor, _sJoystickMaxInputDistanceFromAnchor, _usePresetAnchorPosition,
            _horizontalSwipeSensitivity, _verticalSwipeSensitivity, _secondHorizontalSwipeSensitivity, _secondVerticalSwipeSensitivity,
            _swipeResetDistance, _pointerPositionTimeAgoTime};
}

// Copies the values as they come, with no range check; a least distance above the greatest one is
// accepted, and JoystickOutput copes with it.
void MInput::ApplySettings(const Settings& s) {
    _dJoystickMinInputDistanceFromAnchor = s.dJoystickMinInputDistanceFromAnchor;
    _dJoystickMaxInputDistanceFromAnchor = s.dJoystickMaxInputDistanceFromAnchor;
    _anchorPointMaxDistance = s.anchorPointMaxDistance;
    _useSmoothAnchorMovement = s.useSmoothAnchorMovement;
    _anchorPointVelocity = s.anchorPointVelocity;
    _sJoystickMinInputDistanceFromAnchor = s.sJoystickMinInputDistanceFromAnchor;
    _sJoystickMaxInputDistanceFromAnchor = s.sJoystickMaxInputDistanceFromAnchor;
    _usePresetAnchorPosition = s.usePresetAnchorPosition;
    _horizontalSwipeSensitivity = s.horizontalSwipeSensitivity;
    _verticalSwipeSensitivity = s.verticalSwipeSensitivity;
    _secondHorizontalSwipeSensitivity = s.secondHorizontalSwipeSensitivity;
    _secondVerticalSwipeSensitivity = s.secondVerticalSwipeSensitivity;
    _swipeResetDistance = s.swipeResetDistance;
    _pointerPositionTimeAgoTime = s.pointerPositionTimeAgoTime;
}

// Only stores the reference. ManagerInitialization reads it when it picks the surface, so a later
// change does not move `_surface` by itself.
void MInput::SetInputImage(Engine::Image* image) { _inputImage = image; }
void MInput::SetPresetAnchor(Engine::RectTransform* anchor) { _presetAnchor = anchor; }

float MInput::DistanceScale() {
    return static_cast<float>(Engine::Screen::Width()) * static_cast<float>(Engine::Screen::Height()) / 2073600.0f;
}

// Returns a vector of length 0 to 1 that grows evenly between the two distances. With distances 20
// and 120 and the pointer (30, 40) from the anchor, the length is 50, the amount 0.3 and the
// result (0.18, 0.24).
Engine::Vec2 MInput::JoystickOutput(Engine::Vec2 anchor, Engine::Vec2 pointer, float minDistance, float maxDistance) {
    const Engine::Vec2 v = pointer - anchor;
    const float length = v.Length();
    if (length < minDistance) return {};
    // With a least distance of 0 the pointer may sit on the anchor; the zero direction avoids
    // dividing by zero.
    const Engine::Vec2 direction = length > 1e-5f ? v / length : Engine::Vec2{};
    const float span = maxDistance - minDistance;
    // When the distances are equal or reversed there is no ramp: the output is at full strength
    // from the least distance on.
    const float amount = span > 0 ? std::clamp((length - minDistance) / span, 0.0f, 1.0f) : 1.0f;
    return direction * amount;
}

// Runs straight through, with no co_await. The co_return in the failure branch is what makes this
// a coroutine, so removing it would leave a function that returns no task.
Engine::Task<> MInput::ManagerInitialization() {
    Engine::Image* image = _inputImage.Get();
    if (!image) {
        LogError("_inputImage is not set.");
        LogError("Couldn't initialize due to errors");
        // Registration is aborted before any binding is made, so a manager without an image gets
        // no surface.
        AbortRegistration();
        co_return;
    }
    // A component already on the image is reused, which keeps a second one from being added beside
    // it.
    Engine::PointerEvents* surface = image->GetComponent<Engine::PointerEvents>();
    if (!surface) surface = image->GetSceneObject().AddComponent<Engine::PointerEvents>();
    _surface = surface;

    BindSwipeInput();
    BindHoldInput();
    BindTapInput();
    BindJoystickInput();
    BindPointerMovementInput();
    BindDragDirectionalInput();
    BindOnDragEvents();
}

// Clears the three no-movement subscriptions only; swipe counts, directions and start positions
// stay as they were.
void MInput::OnManagerDisable() {
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    _absenceOfPointerMovementDisposable.Clear();
}

// Count, direction and start are reset together. The start becomes the pointer's present x rather
// than 0, so a distance measured from it begins at zero even in mid-drag.
void MInput::ResetHorizontalSwipe() {
    _horizontalSwipesCount = 0;
    _swipeHorizontalDirection = SwipeDirection::None;
    _swipeStartPositionX = _currentPointerPosition.Value().x;
}

// The same for y alone; a horizontal swipe in progress keeps its count and start.
void MInput::ResetVerticalSwipe() {
    _verticalSwipesCount = 0;
    _swipeVerticalDirection = SwipeDirection::None;
    _swipeStartPositionY = _currentPointerPosition.Value().y;
}

}  // namespace Trevalo::Modules::Input
