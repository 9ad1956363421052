#pragma once
// The tower's two balance tables, sharing one row type. PlayerBalanceMenuConfig holds absolute stat
// values by persistent (menu) level, priced in gems; PlayerBalanceConfig holds in-round increments by
// in-round level, priced in money (row 0 applies before any purchase). Generated from
// content/balance/*.csv by `quorrin content import-balance`.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::Configs {

/// One level of the four tower stats with their prices. Rows are looked up by position; Level is a
/// label the game does not read.
struct PlayerBalanceItem {
    ENGINE_REFLECTED_RECORD(PlayerBalanceItem)
    std::int32_t Level = 0;
    float Damage = 0;            ///< per tower bullet
    std::int32_t DamagePrice = 0;
    float FireRate = 0;          ///< shots per second
    std::int32_t FireRatePrice = 0;
    float Hp = 0;                ///< health points (shown truncated)
    std::int32_t HpPrice = 0;
    float RegenHp = 0;           ///< health per second
    std::int32_t RegenHpPrice = 0;
};

class PlayerBalanceConfig : public Engine::Object {
    ENGINE_REFLECTED(PlayerBalanceConfig)
public:
    std::vector<PlayerBalanceItem> Items;
};

class PlayerBalanceMenuConfig : public Engine::Object {
    ENGINE_REFLECTED(PlayerBalanceMenuConfig)
public:
    std::vector<PlayerBalanceItem> Items;
};

}  // namespace Oskerra::Quorrin::Configs
