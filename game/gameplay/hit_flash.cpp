/*
 * Shows short visual effects that end on a timer, each new showing cancelling the pending end so
 * that the time starts afresh. Collect must run before Show, which does nothing without renderers.
 */
#include "game/gameplay/hit_flash.h"

#include "engine/core/scene_object.h"
#include "engine/reactive/streams.h"
#include "game/gameplay/combat_feedback_config.h"

namespace Oskerra::Quorrin::Core {

// The timer's callback holds a bare pointer to this object, so it must not outlive it.
HitFlash::~HitFlash() { _end.Dispose(); }

void ShowBriefly(Engine::SceneObject& object, float seconds, Engine::Disposable& off) {
    object.SetActive(true);
    // Without this the earlier timer would cut the new showing short: shown for 0.1 s at 0 and
    // again at 0.06, the object goes off at 0.16, not 0.1.
    off.Dispose();
    Engine::Handle<Engine::SceneObject> handle = &object;
    off = Engine::Timer(seconds).Subscribe([handle] {
        if (Engine::SceneObject* o = handle.Get()) o->SetActive(false);
    });
}

void HitFlash::Collect(Engine::SceneObject& root) {
    _renderers.clear();
    for (Engine::MeshRenderer* r : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) _renderers.emplace_back(r);
}

void HitFlash::Show(const Configs::CombatFeedbackConfig& config) {
    if (_renderers.empty() || !(config.hitFlashStrength > 0)) return;
    const float k = Engine::Clamp01(config.hitFlashStrength);
    const Engine::Color& to = config.hitFlashColor;
    for (const auto& handle : _renderers) {
        Engine::MeshRenderer* r = handle.Get();
        if (!r) continue;
        const Engine::Material* m = r->GetMaterial();
        // Reads the material, not the current override, so repeated hits do not add up. With a
        // strength of 0.5, a red of 0.2 flashing toward 1 becomes 0.6; alpha stays the material's.
        const Engine::Color from = m ? m->GetColor() : to;
        r->SetColorOverride({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k, from.a});
    }
    _showing = true;
    _end.Dispose();
    _end = Engine::Timer(config.hitFlashSeconds).Subscribe([this] { Clear(); });
}

void HitFlash::Clear() {
    _end.Dispose();
    _end = {};
    if (!_showing) return;
    _showing = false;
    for (const auto& handle : _renderers)
        if (Engine::MeshRenderer* r = handle.Get()) r->ClearColorOverride();
}

}  // namespace Oskerra::Quorrin::Core
