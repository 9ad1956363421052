#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: it drives its own RectTransform so
// that its world space is the screen in pixels (origin bottom-left), scaled by its canvas scaler.
// A world-space canvas is placed by its transform like any object and drawn in the 3D pass.
// Canvases draw and receive pointer input in ascending sort order (higher over lower); only canvases
// with no canvas above them in the hierarchy are roots, a nested canvas is part of its root's tree.

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  ///< covers the screen, drawn over the 3D scene
    WorldSpace,          ///< a rectangle in the world (health bars over units)
};
ENGINE_REFLECTED_ENUM(CanvasRenderMode)

class Canvas : public Behaviour {
    ENGINE_REFLECTED(Canvas)
public:
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    /// Higher sort orders draw over lower ones and are hit first; equal orders keep the order in
    /// which the canvases were enabled.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    /// The camera that sees a world-space canvas (for raycasts and screen rectangles); may be null,
    /// in which case the main camera is used.
    Camera* EventCamera() const;
    void SetEventCamera(Camera* camera);

    /// Canvas units per screen pixel inverse: the canvas scaler's factor, 1 without a scaler.
    float ScaleFactor() const;
    /// True when no enabled canvas sits on an ancestor.
    bool IsRootCanvas() const;
    /// The RectTransform of the canvas object (added on first use when the object has none).
    RectTransform& Rect() const;
    /// Screen-space roots: sets the RectTransform to cover the screen (size = screen / scale factor,
    /// local scale = scale factor, pivot at the screen centre). Nothing for world-space canvases.
    void DriveRootRect() const;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortOrder = 0;
    Handle<Camera> _eventCamera;
    // IsRootCanvas for an active canvas, kept while neither the hierarchy nor the set of enabled
    // canvases changed (every ancestor of an active canvas is active, so any canvas toggled there
    // runs its enable hooks).
    mutable std::uint64_t _rootKnownAtHierarchy = 0, _rootKnownAtCanvases = 0;
    mutable bool _rootKnown = false;
};

}  // namespace Engine
