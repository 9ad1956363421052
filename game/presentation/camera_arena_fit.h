#pragma once
// Frames the arena: places the main camera so that the whole level (floor, walls and obstacles:
// every navigation source of it) stands inside the part of the screen that the heads-up display
// leaves free, at any aspect from tall phones to landscape. The camera keeps the rotation and
// field of view of the content; it moves back along its view and across it, relative to the
// holder that MCamera puts at its start or second position, so opening the bottom area (the
// second position) keeps the arena above the panel. It also carries the camera's shake.

#include <array>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"
#include "game/gameplay/fwd.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Oskerra::Quorrin::AppManagers {

class MCamera;

class CameraArenaFit : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(CameraArenaFit)
public:
    /// A part of the view in viewport fractions (0..1 from the bottom-left).
    struct Region {
        float left = 0, right = 1, bottom = 0, top = 1;
    };
    /// The nearest camera position, for a camera of `rotation` and vertical field of view `fovDeg` on
    /// a screen of `aspect` (width / height), from which every point of `corners` projects inside
    /// `region`, centred in it across the direction that has room to spare. False when no position
    /// exists (an empty or inverted region).
    static bool FitPosition(const std::array<Engine::Vec3, 8>& corners, const Engine::Quat& rotation, float fovDeg, float aspect, const Region& region,
                            Engine::Vec3& out);
    /// The eight corners of the box around a level's navigation sources (false for none).
    static bool LevelCorners(const Core::LevelData& level, std::array<Engine::Vec3, 8>& out);
    /// The free region of the screen: the safe area less the heads-up display's bands at the top and
    /// bottom and a margin at the sides, given in canvas units at the canvas's scale factor.
    static Region FreeRegion(const Engine::Rect& safeArea, int screenWidth, int screenHeight, float canvasScale, float top, float bottom, float sides);

    /// Shakes the camera by up to `amplitude` world units, fading out over `seconds` of real time.
    void Shake(float amplitude, float seconds);
    bool Shaking() const { return _shakeLeft > 0; }

protected:
    void WhenCreated() override;
    void AfterFrame() override;

private:
    Engine::Vec3 ShakeOffset();

    // content
    Engine::Handle<Engine::Transform> _uiRoot;  ///< the screen canvas (its scale is the canvas scale factor)
    float _topInset = 560;                       ///< canvas units kept clear at the top of the safe area
    float _bottomInset = 150;                    ///< ... at the bottom while the bottom area is closed
    float _bottomInsetOpen = 480;                ///< ... while it is open
    float _sideMargin = 12;                      ///< canvas units at each side

    Engine::Handle<Engine::Camera> _camera;
    // The level's corners, found once per level: its walk reaches every bot under the level.
    Engine::Handle<Core::LevelData> _cornersOf;
    std::array<Engine::Vec3, 8> _corners{};
    bool _hasCorners = false;
    float _shakeAmplitude = 0, _shakeSeconds = 0, _shakeLeft = 0;
    float _shakePhase = 0;
};

}  // namespace Oskerra::Quorrin::AppManagers
