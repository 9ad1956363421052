#include "game/gameplay/components/c_weapon.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CWeapon, "Oskerra.Quorrin.Components.CWeapon") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>()
        .Field("_bulletPrefab", &CWeapon::_bulletPrefab)
        .Field("_muzzleT", &CWeapon::_muzzleT)
        .Field("_baseFireRate", &CWeapon::_baseFireRate);
}

void CWeapon::OnComponentCreation() {
    // A rate of 0 or less would make the interval infinite or negative; keep the 2 s default then.
    FireRate = _baseFireRate > 0 ? 1.0f / _baseFireRate : 2.0f;
}

}  // namespace Oskerra::Quorrin::Components
