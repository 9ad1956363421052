#include "game/gameplay/player_visibility_area.h"

#include "engine/tween/tweens.h"

namespace Oskerra::Quorrin::Core {

ENGINE_REFLECT(PlayerVisibilityArea, "Oskerra.Quorrin.Core.PlayerVisibilityArea") {
    r.Field("_areaT", &PlayerVisibilityArea::_areaT).Field("_baseValue", &PlayerVisibilityArea::_baseValue).Field("Level", &PlayerVisibilityArea::Level);
}

void PlayerVisibilityArea::WhenCreated() {
    // Subscribed once, at creation: a component disabled and enabled again keeps its last radius.
    Level.Subscribe([this](int level) {
        _currentValue = static_cast<float>(level) * UpgradeStep + _baseValue;
        if (auto* area = _areaT.Get()) Engine::Tweens::ScaleLocal(area, {_currentValue, 1, _currentValue}, 0.1f);
    }).AddTo(_lifetimeDisposables);
}

void PlayerVisibilityArea::WhenDisabled() { _lifetimeDisposables.Clear(); }

}  // namespace Oskerra::Quorrin::Core
