#pragma once

#include "engine/core/reflected.h"

// The four tower stats an upgrade element can raise.

namespace Oskerra::Quorrin::UI {

enum class UIPlayerStatEnum { Damage = 0, FireRate = 1, Hp = 2, RegenHp = 3 };
ENGINE_REFLECTED_ENUM(UIPlayerStatEnum)

}  // namespace Oskerra::Quorrin::UI
