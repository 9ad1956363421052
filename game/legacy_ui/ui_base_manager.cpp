/*
 * Brings up the whole kit from one creation callback. Screens are gathered as handles first and
 * initialised in a second pass, each receiving this manager, which their views later reach through
 * them. Buttons come last, and one that has already initialised itself ignores the call. Later
 * lookups go through Screens, so destroyed screens drop out.
 */
#include "game/legacy_ui/ui_base_manager.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_base_particles.h"
#include "game/legacy_ui/ui_button.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIBaseManager, "Oskerra.Quorrin.FrameworkUI.UIBaseManager") { r.Base<Engine::Behaviour>().Field("uiCamera", &UIBaseManager::_uiCamera); }

void UIBaseManager::WhenCreated() {
    _particlesManager = GetComponent<UIBaseParticles>();
    _screens.clear();
    // The search starts at the children, so a screen on the manager's own object is not collected.
    for (Engine::Transform* child : GetTransform().Children())
        for (UIBaseCanvas* screen : child->GetSceneObject().GetComponentsInChildren<UIBaseCanvas>(true)) _screens.emplace_back(screen);
    for (UIBaseCanvas* screen : Screens()) screen->Initialize(this);
    for (Engine::Transform* child : GetTransform().Children())
        for (UIButton* button : child->GetSceneObject().GetComponentsInChildren<UIButton>(true)) button->Initialize();
}

Engine::Camera* UIBaseManager::UICamera() const { return _uiCamera.Get(); }

std::vector<UIBaseCanvas*> UIBaseManager::Screens() const {
    std::vector<UIBaseCanvas*> out;
    for (const auto& s : _screens)
        if (UIBaseCanvas* screen = s.Get()) out.push_back(screen);
    return out;
}

UIBaseParticles* UIBaseManager::ParticlesManager() const { return _particlesManager.Get(); }

// Compares the exact, case-sensitive object name. Screens added after creation are not in the list
// and give null.
UIBaseCanvas* UIBaseManager::GetScreenByName(const std::string& name) const {
    for (UIBaseCanvas* screen : Screens())
        if (screen->GetSceneObject().Name() == name) return screen;
    return nullptr;
}

}  // namespace Oskerra::Quorrin::FrameworkUI
