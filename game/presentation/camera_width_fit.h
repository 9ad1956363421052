#pragma once
// Keeps what a perspective camera shows across when the screen is narrower than the reference
// aspect: the vertical field of view grows so that the horizontal one stays that of the reference
// (a tall phone sees more above and below, not a closer, cut view). Screens at least as wide as the
// reference keep the authored field of view. Followed every frame, so a resized window keeps it.

#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class Camera; }

namespace Oskerra::Quorrin::AppManagers {

class CameraWidthFit : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(CameraWidthFit)
public:
    /// The vertical field of view (degrees) that keeps `fieldOfView`'s horizontal extent at
    /// `referenceAspect` (width / height) on a screen of `aspect`; unchanged when aspect >= reference.
    static float FieldOfViewFor(float fieldOfView, float referenceAspect, float aspect);

protected:
    void WhenCreated() override;
    void EachFrame() override;

private:
    Engine::Handle<Engine::Camera> _camera;
    float _referenceAspect = 1080.0f / 1920.0f;
    float _authoredFieldOfView = 60;
};

}  // namespace Oskerra::Quorrin::AppManagers
