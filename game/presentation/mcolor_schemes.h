#pragma once
// The colour-scheme manager: chooses the current scheme at start (forced, random, or from the level
// index) and changes it on level loads by the configured rule. Each change restores the default
// colours of the materials the previous scheme recoloured, then writes the new scheme's colours, and
// over them the colour-blind-safe scheme's while the player's setting is on (switching the setting
// applies again); the picture systems follow CurrentColorScheme. Disabling the manager restores the
// default colours.

#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/render/material.h"
#include "framework/managers/typed_manager.h"
#include "game/presentation/color_schemes_config.h"

namespace Oskerra::Quorrin::AppManagers {

class MData;
class MGame;
class MWorld;

class MColorSchemes : public Trevalo::Core::ManagersCore::Manager<MColorSchemes> {
    ENGINE_REFLECTED(MColorSchemes)
public:
    /// The current scheme; subscribing delivers it first, then every change.
    Engine::ReadOnlyReactiveValue<Configs::ColorSchemes> CurrentColorScheme() const { return _currentColorScheme.ReadOnly(); }

    /// The change rules; each binds for as long as the manager is enabled.
    void BindRandomEveryLevel();
    void BindRandomEveryXCompletedLevels();
    void BindChangeWithLevelProgression();
    /// Empties the cache, then keeps the present colour of each material of the scheme's list. A
    /// material listed twice throws DuplicateKeyError.
    void CacheMaterialsDefaultColors(Configs::ColorSchemes scheme);
    /// Writes every cached default colour back into its material.
    void RestoreMaterialsDefaultColors();
    /// Restores the defaults, then writes the current scheme's colours (nothing when the scheme has no
    /// entry in MaterialsSchemes), then the colour-blind-safe scheme's while the setting is on.
    void ApplyColorSchemeToMaterials();

    /// The scheme of the level formula: (level / interval) mod 3 with truncating division; an
    /// interval of 0 gives ColorScheme1.
    static Configs::ColorSchemes SchemeForLevel(int level, int interval);

protected:
    Engine::Task<> ManagerInitialization() override;
    void OnManagerDisable() override;

private:
    /// A uniformly random scheme other than the current one becomes current.
    void ChangeToRandomOtherScheme();
    const Configs::ColorScheme* SchemeOf(Configs::ColorSchemes scheme) const;

    Engine::ReactiveValue<Configs::ColorSchemes> _currentColorScheme{Configs::ColorSchemes::ColorScheme1};
    // editor-set
    Engine::Handle<Configs::ColorSchemesConfig> _schemesConfig;
    // The materials of the scheme last applied, with their colours from before it, in list order.
    std::vector<std::pair<Engine::Handle<Engine::Material>, Engine::Color>> _defaultMatColors;
    Engine::SubscriptionBag _schemeDisposable;
    Engine::Handle<MData> _data;
    Engine::Handle<MGame> _game;
    Engine::Handle<MWorld> _world;
};

}  // namespace Oskerra::Quorrin::AppManagers
