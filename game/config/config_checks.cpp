/*
 * Checks loaded configuration objects and reports what would stall or break a round. Small helpers
 * test one value or one table and hand a finding, with its field path, to the ValidationContext;
 * the Check functions choose the limits and build the paths. They only read the configuration, and
 * no Check function returns after a finding, so the code goes on to the remaining fields. The
 * table checks walk the rows by index, while the manager check looks at which assets are assigned.
 */
#include "game/config/config_checks.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/content_root.h"
#include "engine/assets/content_validators.h"
#include "engine/core/errors.h"
#include "game/config/core_config.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/mconfig.h"
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::ConfigChecks {
namespace {

using Engine::ValidationContext;

// "is -5; <why>" for a field whose value is out of its range.
template <class T>
void OutOfRange(ValidationContext& v, const std::string& field, T value, const std::string& why) {
    v.FieldError(field, fmt::format("is {}; {}", value, why));
}

// NaN compares false with everything, so "value < 0" alone would let it through; the isfinite test
// catches it, and infinity too. Zero passes.
void AtLeastZero(ValidationContext& v, const std::string& field, float value, const char* what) {
    if (!std::isfinite(value) || value < 0) OutOfRange(v, field, value, std::string(what) + " cannot be negative");
}
// Whole-number fields pick this overload by their type, so their values are compared and printed
// without passing through float.
void AtLeastZero(ValidationContext& v, const std::string& field, int value, const char* what) {
    if (value < 0) OutOfRange(v, field, value, std::string(what) + " cannot be negative");
}
// Unlike AtLeastZero, this refuses 0 itself, for values that are useless at zero, such as a wave's
// length.
void AboveZero(ValidationContext& v, const std::string& field, float value, const char* what) {
    if (!std::isfinite(value) || value <= 0) OutOfRange(v, field, value, std::string(what) + " must be above 0");
}

// The index counts from 0: Row(2, "Hp") gives "Items/2/Hp", the third row of the table.
std::string Row(std::size_t i, const std::string& field) { return fmt::format("Items/{}/{}", i, field); }

// The finding goes on "Items" itself because there is no row to point at. The callers' row loops
// then run zero times, so an empty table yields just this one finding.
void NotEmpty(ValidationContext& v, std::size_t rows, const char* needs) {
    if (rows == 0) v.FieldError("Items", std::string("has no rows; ") + needs);
}

// The upgrade prices of a row, which a purchase subtracts from the balance.
void Prices(ValidationContext& v, std::size_t i, const Configs::PlayerBalanceItem& row) {
    // A price of 0 passes and makes the upgrade free. A negative one would pay the player:
    // subtracting -10 from a balance of 50 leaves 60.
    AtLeastZero(v, Row(i, "DamagePrice"), row.DamagePrice, "a price");
    AtLeastZero(v, Row(i, "FireRatePrice"), row.FireRatePrice, "a price");
    AtLeastZero(v, Row(i, "HpPrice"), row.HpPrice, "a price");
    AtLeastZero(v, Row(i, "RegenHpPrice"), row.RegenHpPrice, "a price");
}

}  // namespace

void CheckCore(Configs::CoreConfig& c, ValidationContext& v) {
    AboveZero(v, "waveDuration", c.waveDuration, "a wave's length (and the base of its spawn intervals)");
    AtLeastZero(v, "timeBetweenWave", c.timeBetweenWave, "the pause between waves");
    AtLeastZero(v, "spawnBotRadiusMin", c.spawnBotRadiusMin, "the spawn ring's inner radius");
    AtLeastZero(v, "spawnBotRadiusMax", c.spawnBotRadiusMax, "the spawn ring's outer radius");
    // Equal radii pass. This test is separate from the sign tests above, so an inner radius of 0
    // with an outer one of -1 fails both: the outer radius is negative, and the inner one lies
    // beyond it.
    if (c.spawnBotRadiusMin > c.spawnBotRadiusMax)
        v.FieldError("spawnBotRadiusMin", fmt::format("is {}, above spawnBotRadiusMax {}; the spawn ring's inner radius cannot exceed its outer one",
                                                      c.spawnBotRadiusMin, c.spawnBotRadiusMax));
}

void CheckEnemyBalance(Configs::EnemyBalanceConfig& c, ValidationContext& v) {
    NotEmpty(v, c.Items.size(), "every wave spawns from a row, so the round would spawn no bot and never end");
    // Pointers to members let one loop body check the same five columns for each kind;
    // row.*k.health reads whichever health field the kind names.
    struct Kind {
        const char* name;
        std::int32_t Configs::EnemyBalanceItem::*count;
        std::int32_t Configs::EnemyBalanceItem::*health;
        float Configs::EnemyBalanceItem::*damage;
        float Configs::EnemyBalanceItem::*speed;
        std::int32_t Configs::EnemyBalanceItem::*coins;
    };
    using I = Configs::EnemyBalanceItem;
    // Entries are filled by position, and count, health and coins share a type, as do damage and
    // speed, so a swapped pair would still compile but report under the wrong field. The name also
    // builds the reported field names, so it must match their spelling.
    const Kind kinds[] = {
        {"Regular", &I::RegularEnemiesNumber, &I::RegularEnemyHealth, &I::RegularEnemyDamage, &I::RegularEnemySpeed, &I::RegularEnemyCoinDrop},
        {"Fast", &I::FastEnemiesNumber, &I::FastEnemyHealth, &I::FastEnemyDamage, &I::FastEnemySpeed, &I::FastEnemyCoinDrop},
        {"Big", &I::BigEnemiesNumber, &I::BigEnemyHealth, &I::BigEnemyDamage, &I::BigEnemySpeed, &I::BigEnemyCoinDrop},
        {"Boss", &I::BossEnemiesNumber, &I::BossEnemyHealth, &I::BossEnemyDamage, &I::BossEnemySpeed, &I::BossEnemyCoinDrop},
    };
    for (std::size_t i = 0; i < c.Items.size(); ++i) {
        const I& row = c.Items[i];
        for (const Kind& k : kinds) {
            // For "Fast" this gives "FastEnemy", then "FastEnemyHealth" and so on. The count field
            // uses the plural, "FastEnemiesNumber", so it is built without the prefix.
            const std::string prefix = std::string(k.name) + "Enemy";
            AtLeastZero(v, Row(i, (std::string(k.name) + "EnemiesNumber")), row.*k.count, "a count of bots");
            // Health is tested whatever the count is: a row with 0 bosses and a boss health of 0
            // is still reported.
            if (row.*k.health <= 0)
                OutOfRange(v, Row(i, (prefix + "Health")), row.*k.health, "a bot's health must be above 0");
            AtLeastZero(v, Row(i, (prefix + "Damage")), row.*k.damage, "a bot's damage");
            // A speed of 0 passes, since it stands for keeping the template's agent speed.
            AtLeastZero(v, Row(i, (prefix + "Speed")), row.*k.speed, "a bot's speed");
            AtLeastZero(v, Row(i, (prefix + "CoinDrop")), row.*k.coins, "a bot's coin drop");
        }
    }
}

void CheckPlayerBalance(Configs::PlayerBalanceConfig& c, ValidationContext& v) {
    NotEmpty(v, c.Items.size(), "its row 0 is the tower's in-round level before any purchase, without which the tower never arms");
    for (std::size_t i = 0; i < c.Items.size(); ++i) {
        const Configs::PlayerBalanceItem& row = c.Items[i];
        // These are increments, so 0 is valid in each of the four and simply adds nothing.
        AtLeastZero(v, Row(i, "Damage"), row.Damage, "an in-round damage increment");
        AtLeastZero(v, Row(i, "FireRate"), row.FireRate, "an in-round fire rate increment");
        AtLeastZero(v, Row(i, "Hp"), row.Hp, "an in-round health increment");
        AtLeastZero(v, Row(i, "RegenHp"), row.RegenHp, "an in-round regeneration increment");
        Prices(v, i, row);
    }
}

void CheckPlayerMenuBalance(Configs::PlayerBalanceMenuConfig& c, ValidationContext& v) {
    NotEmpty(v, c.Items.size(), "its row 0 holds the tower's stats before any upgrade, and the menu's upgrades read it");
    for (std::size_t i = 0; i < c.Items.size(); ++i) {
        const Configs::PlayerBalanceItem& row = c.Items[i];
        AtLeastZero(v, Row(i, "Damage"), row.Damage, "the tower's damage");
        // The row type is the one CheckPlayerBalance reads, but here the values are the tower's
        // own stats rather than increments, so a fire rate or health of 0 is refused while damage
        // and regeneration may be 0.
        AboveZero(v, Row(i, "FireRate"), row.FireRate, "the tower's fire rate (shots per second)");
        AboveZero(v, Row(i, "Hp"), row.Hp, "the tower's health");
        AtLeastZero(v, Row(i, "RegenHp"), row.RegenHp, "the tower's regeneration");
        Prices(v, i, row);
    }
}

void CheckConfigManager(AppManagers::MConfig& m, ValidationContext& v) {
    if (!m.Dev()) v.FieldError("_devConfig", "is not set; the configuration manager never registers without it, and the game stalls");
    if (!m.Core()) v.FieldError("_coreConfig", "is not set; the configuration manager never registers without it, and the game stalls");
    // The list is looked into only once it is known to be set; the else keeps an unset one from
    // being dereferenced and gives one finding instead of two.
    if (!m.Levels()) {
        v.FieldError("_levelsConfig", "is not set; the configuration manager never registers without it, and the game stalls");
    } else if (m.Levels()->Levels.empty()) {
        v.FieldError("_levelsConfig", "names a level list with no level (Levels is empty); a round has no level to load");
    }
    // An unassigned table is loaded by name when the game starts: its file must be there.
    auto table = [&v](bool assigned, const char* field, const char* resource) {
        // An assigned table needs no file, so the disk is looked at only for the fallback.
        if (assigned) return;
        const std::string path = std::string("resources/") + resource + ".json";
        std::error_code ec;
        // This overload of exists does not throw; it returns false on an error, so a path that
        // cannot be examined is reported as missing too. Only the file's presence is tested here,
        // not its contents.
        if (!std::filesystem::exists(Engine::ContentRoot::FileOf(path), ec))
            v.FieldError(field, "is not set, and " + Engine::ContentRoot::DisplayName(path) + ", which the game loads instead, is missing");
    };
    table(static_cast<bool>(m.EnemyBalance()), "_enemyBalanceConfig", AppManagers::MConfig::kEnemyBalanceResource);
    table(static_cast<bool>(m.PlayerBalance()), "_playerBalanceConfig", AppManagers::MConfig::kPlayerBalanceResource);
    table(static_cast<bool>(m.PlayerBalanceMenu()), "_playerBalanceMenuConfig", AppManagers::MConfig::kPlayerBalanceMenuResource);
}

}  // namespace Oskerra::Quorrin::ConfigChecks
