#include "game/gameplay/currency_pack.h"

#include "engine/core/transform.h"

namespace Oskerra::Quorrin::Core {

ENGINE_REFLECT(CurrencyPack, "Oskerra.Quorrin.Core.CurrencyPack") { r.Field("type", &CurrencyPack::type); }

void CurrencyPack::WhenDisabled() {
    _lifetimeDisposables.Clear();
    GetTransform().SetLocalScale(Engine::Vec3::Zero());
    _count = 0;
}

}  // namespace Oskerra::Quorrin::Core
