#pragma once
// The main camera as gameplay uses it: MWorld shows or hides it with the view, health canvases turn
// to it and take it as their event camera. The camera manager of the presentation folder above
// gameplay is it; that folder installs the Source through which gameplay waits for it.

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"

namespace Oskerra::Quorrin::AppManagers {

class ViewCamera {
public:
    /// The main camera (null only when its manager did not register).
    virtual Engine::Camera* MainCamera() const = 0;
    /// The main camera's transform.
    virtual Engine::Transform* CamT() = 0;

    /// How gameplay waits for the camera.
    class Source {
    public:
        static constexpr const char* kInstalledBy = "Oskerra::Quorrin::RegisterPresentationTypes()";
        /// The camera once its manager registered; null after the managers' resolve time-out (logged).
        virtual Engine::Task<ViewCamera*> ResolveAsync() = 0;

    protected:
        ~Source() = default;
    };

protected:
    ~ViewCamera() = default;
};

}  // namespace Oskerra::Quorrin::AppManagers
