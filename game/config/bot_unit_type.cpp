/*
 * Gives the values of BotUnitType and CurrencyType the text names by which reflection knows them.
 */
#include "game/config/bot_unit_type.h"

#include "engine/core/reflection.h"
#include "game/config/currency_type.h"

namespace Oskerra::Quorrin {
ENGINE_ENUM(BotUnitType) {
    // None is listed as well, so the value -1 has a name just as the kinds 0 to 3 do.
    Engine::ReflectEnum<BotUnitType>({{"None", BotUnitType::None},
                                      {"Regular", BotUnitType::Regular},
                                      {"Fast", BotUnitType::Fast},
                                      {"Big", BotUnitType::Big},
                                      {"Boss", BotUnitType::Boss}},
                                     "Oskerra.Quorrin.BotUnitType");
}
ENGINE_ENUM(CurrencyType) {
    Engine::ReflectEnum<CurrencyType>({{"Money", CurrencyType::Money}, {"Gems", CurrencyType::Gems}},
                                      "Oskerra.Quorrin.CurrencyType");
}
}  // namespace Oskerra::Quorrin
