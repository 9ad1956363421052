// Reflection and look-ups of the fighting units' data components.
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_weapon.h"

namespace Oskerra::Quorrin::Components {

using Trevalo::Core::ECS::EntityComponent;

// Each quoted name stands apart from its member pointer, so renaming a member leaves the reflected
// name unchanged until the string is edited too.
ENGINE_REFLECT(CHealth, "Oskerra.Quorrin.Components.CHealth") {
    r.Base<EntityComponent<>>().Field("CurrentHp", &CHealth::CurrentHp).Field("MaxHp", &CHealth::MaxHp).Field("RegenHp", &CHealth::RegenHp);
}

ENGINE_REFLECT(CWeapon, "Oskerra.Quorrin.Components.CWeapon") {
    r.Base<EntityComponent<>>()
        .Field("_bulletPrefab", &CWeapon::_bulletPrefab)
        .Field("_muzzleT", &CWeapon::_muzzleT)
        .Field("_baseFireRate", &CWeapon::_baseFireRate);
}

void CWeapon::OnComponentCreation() {
    // A rate of 0 or less would make the interval infinite or negative; keep the 2 s default then.
    FireRate = _baseFireRate > 0 ? 1.0f / _baseFireRate : 2.0f;
}

// _isBot is the one field reflected here; ESFindTarget writes Target, TargetIsVisible,
// LookAtTarget and Initialized while the game runs.
ENGINE_REFLECT(CFindTarget, "Oskerra.Quorrin.Components.CFindTarget") {
    r.Base<EntityComponent<>>().Field("_isBot", &CFindTarget::_isBot);
}

ENGINE_REFLECT(CNavMeshMovement, "Oskerra.Quorrin.Components.CNavMeshMovement") {
    r.Base<EntityComponent<>>().Field("CurrentSpeed", &CNavMeshMovement::CurrentSpeed);
}

// The agent is looked up here, at creation, rather than reflected. ESNavMeshMovement tests Agent()
// for null before each use, so its steering passes over a unit that has none.
void CNavMeshMovement::OnComponentCreation() { _agent = GetComponent<Engine::NavAgent>(); }

ENGINE_REFLECT(CBotView, "Oskerra.Quorrin.Components.CBotView") {
    r.Base<EntityComponent<>>().Field("_mainViewGo", &CBotView::_mainViewGo).Field("_partsViewGo", &CBotView::_partsViewGo);
}

// The animator is looked up once, when the component is created; the bot below is looked up again
// on each enable.
void CBotView::OnComponentCreation() { _animator = GetComponentInChildren<Engine::Animator>(true); }
void CBotView::OnComponentEnable() { _bot = GetComponent<CBot>(); }
// Reads the handle on every call. OnComponentEnable fills it, so call this after the view has been
// enabled.
CBot* CBotView::Bot() const { return _bot.Get(); }

ENGINE_REFLECT(CPlayer, "Oskerra.Quorrin.Components.CPlayer") { r.Base<EntityComponent<>>(); }

}  // namespace Oskerra::Quorrin::Components
