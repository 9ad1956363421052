#pragma once
// The manager of the legacy UI kit: when created it finds its screens among its children (inactive
// ones included, in hierarchy order), initialises them, then initialises every legacy button below.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine { class Camera; }

namespace Oskerra::Quorrin::FrameworkUI {

class UIBaseCanvas;
class UIBaseParticles;

class UIBaseManager : public Engine::Behaviour {
    ENGINE_REFLECTED(UIBaseManager)
public:
    /// Set in content; may be null.
    Engine::Camera* UICamera() const;
    /// The screens found at creation.
    std::vector<UIBaseCanvas*> Screens() const;
    /// The particle-flight behaviour on the manager's object, or null.
    UIBaseParticles* ParticlesManager() const;
    /// The first screen whose object is named `name`, or null.
    UIBaseCanvas* GetScreenByName(const std::string& name) const;

protected:
    void WhenCreated() override;

private:
    Engine::Handle<Engine::Camera> _uiCamera;
    std::vector<Engine::Handle<UIBaseCanvas>> _screens;
    Engine::Handle<UIBaseParticles> _particlesManager;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
