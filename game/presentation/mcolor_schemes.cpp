/*
 * Chooses a colour scheme and writes its colours into materials, remembering what was there
 * before. Initialisation sets the first scheme, applies it, and then binds one of three rules that
 * assign a new scheme on level reloads. An assignment reaches the materials through the manager's
 * own subscription to the current scheme, so the rules do not touch materials themselves. Applying
 * works in a fixed order: restore the old colours, cache the new scheme's materials, write, then
 * lay the colour-blind scheme on top.
 */
#include "game/presentation/mcolor_schemes.h"

#include <memory>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "framework/utilities/extensions/enum_extension.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::AppManagers {

using Configs::ColorSchemeChangeLogic;
using Configs::ColorSchemes;
using Trevalo::Core::Extensions::EnumExtension;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(MColorSchemes, "Oskerra.Quorrin.AppManagers.MColorSchemes") { r.Field("_schemesConfig", &MColorSchemes::_schemesConfig); }

ColorSchemes MColorSchemes::SchemeForLevel(int level, int interval) {
    // An interval of 0 would divide by zero.
    if (interval == 0) return ColorSchemes::ColorScheme1;
    const int count = static_cast<int>(EnumExtension::EntriesCount<ColorSchemes>());
    // With three schemes and an interval of 5, levels 0 to 4 give value 0, 5 to 9 give 1, 10 to 14
    // give 2, and 15 gives 3 % 3 = 0 again. The cast needs enumerators numbered from 0 without
    // gaps.
    return static_cast<ColorSchemes>((level / interval) % count);
}

Engine::Task<> MColorSchemes::ManagerInitialization() {
    if (!_schemesConfig) {
        Engine::Log::Error("[ColorSchemesManager]: color schemes config is not stated", this);
        AbortRegistration();
        co_return;
    }
    _data = co_await Managers::ResolveAsync<MData>();
    const Configs::ColorSchemesConfig& config = *_schemesConfig;
    // Skip(1) drops the value delivered on subscribing, because the first apply follows below.
    // This comes before the forced case so that the setting works there too.
    if (_data) _data->ColourBlindSafe.Skip(1).Subscribe([this](bool) { ApplyColorSchemeToMaterials(); }).AddTo(LifetimeDisposables);
    if (config.ForceSpecificScheme) {
        _currentColorScheme = config.ForcedScheme;
        ApplyColorSchemeToMaterials();
        // A forced scheme ends here: no change rule is bound.
        co_return;
    }
    if (config.ChangeLogic == ColorSchemeChangeLogic::ChangeWithLevelProgression)
        _currentColorScheme = SchemeForLevel(_data->Level.Value(), config.Interval);
    else
        _currentColorScheme = EnumExtension::RandomFrom<ColorSchemes>();
    // The first scheme is applied before waiting for the world and the game, so the materials do
    // not depend on when those register.
    ApplyColorSchemeToMaterials();
    // Subscribed after the first apply, with the delivered value skipped, so the same scheme is
    // not applied twice.
    _currentColorScheme.Skip(1).Subscribe([this] { ApplyColorSchemeToMaterials(); }).AddTo(LifetimeDisposables);

    _world = co_await Managers::ResolveAsync<MWorld>();
    _game = co_await Managers::ResolveAsync<MGame>();
    switch (config.ChangeLogic) {
        case ColorSchemeChangeLogic::RandomEveryLevel: BindRandomEveryLevel(); break;
        case ColorSchemeChangeLogic::RandomEveryXCompletedLevels: BindRandomEveryXCompletedLevels(); break;
        case ColorSchemeChangeLogic::ChangeWithLevelProgression: BindChangeWithLevelProgression(); break;
        default:
            throw Engine::ArgumentOutOfRangeError("ChangeLogic", "Unknown colour-scheme change logic " +
                                                                     std::to_string(static_cast<int>(config.ChangeLogic)) + ".");
    }
}

void MColorSchemes::ChangeToRandomOtherScheme() { _currentColorScheme = EnumExtension::RandomFromWithExclude(_currentColorScheme.Value()); }

void MColorSchemes::BindRandomEveryLevel() {
    _world->LevelReloading.Subscribe([this] { ChangeToRandomOtherScheme(); }).AddTo(LifetimeDisposables);
}

void MColorSchemes::BindRandomEveryXCompletedLevels() {
    // Wins since the last change, and whether the next level load changes the scheme.
    struct Progress {
        int wins = 0;
        bool pending = false;
    };
    // Two callbacks use these counters after this method has returned, so they share ownership of
    // them.
    auto progress = std::make_shared<Progress>();
    _game->OnRoundFinished
        .Subscribe([this, progress](bool won) {
            if (!won) return;
            ++progress->wins;
            // With an interval of 3 the third win sets pending, but the scheme changes only at the
            // next level reload, not in the middle of the finished round. Losses neither count nor
            // reset the wins.
            if (progress->wins >= _schemesConfig->Interval) progress->pending = true;
        })
        .AddTo(LifetimeDisposables);
    _world->LevelReloading
        .Subscribe([this, progress] {
            if (!progress->pending) return;
            // Counting starts again from zero, so wins beyond the interval before the reload are
            // not carried over.
            progress->wins = 0;
            progress->pending = false;
            ChangeToRandomOtherScheme();
        })
        .AddTo(LifetimeDisposables);
}

void MColorSchemes::BindChangeWithLevelProgression() {
    _world->LevelReloading
        .Subscribe([this] { _currentColorScheme = SchemeForLevel(_data->Level.Value(), _schemesConfig->Interval); })
        .AddTo(LifetimeDisposables);
}

const Configs::ColorScheme* MColorSchemes::SchemeOf(ColorSchemes scheme) const {
    const auto& schemes = _schemesConfig->MaterialsSchemes;
    const auto it = schemes.find(scheme);
    // An entry left without an asset counts as missing.
    return it == schemes.end() ? nullptr : it->second.Get();
}

void MColorSchemes::CacheMaterialsDefaultColors(ColorSchemes scheme) {
    // Cleared even when the scheme has no entry, so colours of an earlier scheme are not restored
    // later by mistake.
    _defaultMatColors.clear();
    const Configs::ColorScheme* colorScheme = SchemeOf(scheme);
    if (!colorScheme) return;
    for (const auto& material : colorScheme->ColoredMaterialsList) {
        Engine::Material* m = material.Get();
        if (!m) continue;
        // Checked while the list is built; in ApplyColorSchemeToMaterials the exception therefore
        // comes before any new colour is written.
        for (const auto& [cached, colour] : _defaultMatColors)
            if (cached.Get() == m) throw Engine::DuplicateKeyError("An item with the same key has already been added. Key: " + m->Name());
        _defaultMatColors.emplace_back(material, m->GetColor());
    }
}

void MColorSchemes::RestoreMaterialsDefaultColors() {
    _schemeDisposable.Clear();
    // The cache is kept, so restoring twice just writes the same colours again. Materials
    // destroyed meanwhile are skipped.
    for (const auto& [material, colour] : _defaultMatColors)
        if (Engine::Material* m = material.Get()) m->SetColor(colour);
}

void MColorSchemes::ApplyColorSchemeToMaterials() {
    _schemeDisposable.Clear();
    // Must come before caching: otherwise the previous scheme's colours would be read as the
    // defaults of materials that both schemes share.
    RestoreMaterialsDefaultColors();
    const ColorSchemes current = _currentColorScheme.Value();
    const Configs::ColorScheme* scheme = SchemeOf(current);
    CacheMaterialsDefaultColors(current);
    if (scheme)
        for (const Configs::MaterialColor& entry : scheme->SchemeColors)
            if (Engine::Material* m = entry.TargetMaterial.Get()) m->SetColor(entry.ShemeColor.Value());
    const Configs::ColorScheme* safe = _schemesConfig ? _schemesConfig->ColourBlindScheme.Get() : nullptr;
    // When the setting is off the work ends here, and the restore above has already removed the
    // colour-blind colours.
    if (!safe || !_data || !_data->ColourBlindSafe.Value()) return;
    // Its materials' colours from before it are kept as well (those of the scheme already are), so
    // that switching it off restores them.
    for (const auto& material : safe->ColoredMaterialsList) {
        Engine::Material* m = material.Get();
        if (!m) continue;
        bool cached = false;
        // A second entry for one material would hold the scheme's colour, and as restoring runs in
        // list order that later entry would win over the true default.
        for (const auto& entry : _defaultMatColors) cached |= entry.first.Get() == m;
        if (!cached) _defaultMatColors.emplace_back(material, m->GetColor());
    }
    // Written last, so these colours win for materials that both schemes set.
    for (const Configs::MaterialColor& entry : safe->SchemeColors)
        if (Engine::Material* m = entry.TargetMaterial.Get()) m->SetColor(entry.ShemeColor.Value());
}

void MColorSchemes::OnManagerDisable() {
    _schemeDisposable.Clear();
    RestoreMaterialsDefaultColors();
}

}  // namespace Oskerra::Quorrin::AppManagers
