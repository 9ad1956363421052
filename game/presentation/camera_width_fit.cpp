/*
 * Stores the camera's field of view at creation and each frame writes a value derived from that
 * stored one. Since the camera's current value is never the input, the widening does not compound,
 * and other writes to the field of view are replaced.
 */
#include "game/presentation/camera_width_fit.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"

namespace Oskerra::Quorrin::AppManagers {

ENGINE_REFLECT(CameraWidthFit, "Oskerra.Quorrin.AppManagers.CameraWidthFit") { r.Field("_referenceAspect", &CameraWidthFit::_referenceAspect); }

float CameraWidthFit::FieldOfViewFor(float fieldOfView, float referenceAspect, float aspect) {
    if (!(aspect > 0) || !(referenceAspect > 0) || aspect >= referenceAspect) return fieldOfView;
    constexpr float kDeg2Rad = 3.14159265f / 180.0f;
    // The horizontal half-tangent is the vertical one times the aspect, so dividing by the
    // narrower aspect restores it: 60 degrees at 0.5625 becomes about 71.6 at 0.45.
    const float half = std::atan(std::tan(fieldOfView * kDeg2Rad * 0.5f) * referenceAspect / aspect);
    return std::fmin(2.0f * half / kDeg2Rad, 170.0f);
}

void CameraWidthFit::WhenCreated() {
    _camera = GetComponent<Engine::Camera>();
    if (!_camera) {
        LogError("CameraWidthFit needs a camera on its object.");
        return;
    }
    _authoredFieldOfView = _camera->FieldOfView();
}

void CameraWidthFit::EachFrame() {
    Engine::Camera* camera = _camera.Get();
    if (!camera || Engine::Screen::Height() <= 0) return;
    const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    camera->SetFieldOfView(FieldOfViewFor(_authoredFieldOfView, _referenceAspect, aspect));
}

}  // namespace Oskerra::Quorrin::AppManagers
