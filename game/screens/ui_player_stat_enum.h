#pragma once
// The four tower stats an upgrade element can raise.

namespace Oskerra::Quorrin::UI {

enum class UIPlayerStatEnum { Damage = 0, FireRate = 1, Hp = 2, RegenHp = 3 };

}  // namespace Oskerra::Quorrin::UI
