#pragma once
// A camera: clear colour, perspective or orthographic projection, and the conversions between world,
// viewport (0..1, origin bottom-left) and screen (pixels, origin bottom-left) coordinates. It looks
// along its transform's forward (+Z) with its up as the screen's up. The projection's aspect is the
// screen's (Engine::Screen), so the conversions also work headless.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

/// A half-line in world space; `direction` is unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear {
    SolidColor,  ///< colour and depth
    Gradient,    ///< depth, and a vertical gradient from the clear colour (top) to the bottom colour
    DepthOnly,   ///< draw over what earlier cameras drew
    Nothing,
};
ENGINE_REFLECTED_ENUM(CameraClear)

class Camera : public Behaviour {
    ENGINE_REFLECTED(Camera)
public:
    /// The enabled camera on an active object marked as main (the first enabled one when none is
    /// marked), or nullptr when there is no enabled camera.
    static Camera* Main();
    /// Enabled cameras on active objects, by ascending depth (drawing order).
    static std::vector<Camera*> AllCameras();

    const Color& ClearColor() const { return _clearColor; }
    void SetClearColor(const Color& c) { _clearColor = c; }
    /// The gradient's colour at the bottom of the view (Gradient clear only).
    const Color& ClearColorBottom() const { return _clearColorBottom; }
    void SetClearColorBottom(const Color& c) { _clearColorBottom = c; }
    /// The colour below the gradient's start (Gradient clear only; the bottom colour unless set).
    const Color& ClearColorGround() const { return _hasGround ? _clearColorGround : _clearColorBottom; }
    void SetClearColorGround(const Color& c) {
        _clearColorGround = c;
        _hasGround = true;
    }
    /// Where the gradient starts, as a viewport height (0 the bottom of the view, 1 its top): below it
    /// the view is the ground colour, above it the colours blend from the bottom colour up to the top
    /// one. Not serialized.
    float ClearGradientStart() const { return _clearGradientStart; }
    void SetClearGradientStart(float viewportY) { _clearGradientStart = Clamp(viewportY, 0, 0.999f); }
    CameraClear ClearMode() const { return _clearMode; }
    void SetClearMode(CameraClear mode) { _clearMode = mode; }
    bool IsOrthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Vertical field of view in degrees, 1..179 (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Half the visible height in world units (orthographic); must be positive.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    /// 0 < near < far, in world units.
    void SetClipPlanes(float nearClip, float farClip);
    /// Drawing order among cameras: lower first.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Bit i set: objects on layer i are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool IsMainCamera() const { return _isMainCamera; }
    void SetMainCamera(bool main) { _isMainCamera = main; }

    /// Screen width over height.
    float Aspect() const;
    /// World to camera space (left-handed: x right, y up, z forward); ignores the transform's scale.
    Mat4 ViewMatrix() const;
    /// Camera space to clip space (z forward maps to depth -1..1).
    Mat4 ProjectionMatrix() const;

    /// x, y in 0..1 from the bottom-left of the view; z is the distance in front of the camera.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// x, y in pixels from the bottom-left of the screen; z as for viewport points.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at viewport (x, y) and distance z in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// From the near plane through a viewport point (x, y in 0..1).
    Ray ViewportPointToRay(Vec2 viewport) const;
    /// From the near plane through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Color _clearColor{0.19f, 0.30f, 0.47f, 1};
    Color _clearColorBottom{0.19f, 0.30f, 0.47f, 1};
    float _clearGradientStart = 0;
    Color _clearColorGround;
    bool _hasGround = false;
    CameraClear _clearMode = CameraClear::SolidColor;
    bool _orthographic = false;
    float _fieldOfView = 60;
    float _orthographicSize = 5;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    float _depth = 0;
    int _cullingMask = -1;
    bool _isMainCamera = false;
};

}  // namespace Engine
