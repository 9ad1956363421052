#pragma once
// Declarations only, for headers that name the round, the world and the units without using them.

namespace Oskerra::Quorrin::AppManagers {
class MGame;   ///< rounds: launch, end, the win and lose signals
class MWorld;  ///< levels, their placement, currency packs and effects
}  // namespace Oskerra::Quorrin::AppManagers

namespace Oskerra::Quorrin::Core {
class LevelData;             ///< a level's runtime: waves, timer, spawning, rewards
class HealthCanvas;          ///< a unit's floating bar and damage numbers
class PlayerVisibilityArea;  ///< the tower's visibility radius on the ground
}  // namespace Oskerra::Quorrin::Core

namespace Oskerra::Quorrin::Components {
class CBot;              ///< a bot's kind, stats and state
class CFindTarget;       ///< a unit's target and whether it sees and aims at it
class CNavMeshMovement;  ///< a bot's navigation agent and speed
class CWeapon;           ///< a unit's gun
class CHealth;           ///< a unit's health and regeneration
class CPlayer;           ///< the tower's stats from the balance tables
}  // namespace Oskerra::Quorrin::Components
