#pragma once
// The short flash of a unit that is hit: its mesh renderers draw a colour nearer the flash colour
// for a moment, then their own materials again. Shared materials are never touched (colour schemes
// own them); each renderer takes a colour override of its own. A hit during a flash restarts it.

#include <vector>

#include "engine/core/disposable.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace Engine { class SceneObject; }
namespace Oskerra::Quorrin::Configs { class CombatFeedbackConfig; }

namespace Oskerra::Quorrin::Core {

class HitFlash {
public:
    HitFlash() = default;
    HitFlash(const HitFlash&) = delete;
    HitFlash& operator=(const HitFlash&) = delete;
    ~HitFlash();

    /// The renderers under `root` (inactive ones included) are the ones that flash.
    void Collect(Engine::SceneObject& root);
    /// Flashes for the configuration's time (game time); nothing without renderers or a strength.
    void Show(const Configs::CombatFeedbackConfig& config);
    /// Ends a flash at once.
    void Clear();
    bool Showing() const { return _showing; }

private:
    std::vector<Engine::Handle<Engine::MeshRenderer>> _renderers;
    Engine::Disposable _end;
    bool _showing = false;
};

/// Switches `object` on for `seconds` of game time (a muzzle flash); showing it again restarts the
/// time. `off` holds the pending switch-off.
void ShowBriefly(Engine::SceneObject& object, float seconds, Engine::Disposable& off);

}  // namespace Oskerra::Quorrin::Core
