/*
 * Copies the material colours and the height of the horizon into the camera's clear settings each
 * frame, so a recoloured material or a moved camera shows without any notification. The camera is
 * looked up once, at creation.
 */
#include "game/presentation/sky_gradient.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace Oskerra::Quorrin::AppManagers {

ENGINE_REFLECT(SkyGradient, "Oskerra.Quorrin.AppManagers.SkyGradient") { r.Field("_top", &SkyGradient::_top).Field("_bottom", &SkyGradient::_bottom).Field("_ground", &SkyGradient::_ground).Field("_horizonPoint", &SkyGradient::_horizonPoint); }

void SkyGradient::WhenCreated() {
    _camera = GetComponent<Engine::Camera>();
    if (!_camera) LogError("SkyGradient needs a camera on its object.");
}

void SkyGradient::EachFrame() { Apply(); }

void SkyGradient::Apply() {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    const Engine::Material* top = _top.Get();
    const Engine::Material* bottom = _bottom.Get();
    // Top and bottom are needed together; with either unset the camera keeps its clear settings.
    if (!top || !bottom) return;
    camera->SetClearMode(Engine::CameraClear::Gradient);
    camera->SetClearColor(top->GetColor());
    camera->SetClearColorBottom(bottom->GetColor());
    if (const Engine::Material* ground = _ground.Get()) camera->SetClearColorGround(ground->GetColor());
    const Engine::Vec3 horizon = camera->WorldToViewportPoint(_horizonPoint);
    // A point behind the camera has no usable height on screen, so the gradient then starts at 0.
    camera->SetClearGradientStart(horizon.z > 0 ? horizon.y : 0);
}

}  // namespace Oskerra::Quorrin::AppManagers
