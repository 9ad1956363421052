#pragma once
// The windows a round opens (MGame's RoundScreens, installed by RegisterScreensTypes).

#include "game/gameplay/round_screens.h"

namespace Oskerra::Quorrin::UI {

class RoundWindows final : public AppManagers::RoundScreens {
public:
    /// UIM::OpenWindow<UIWGameplay>().
    Engine::Task<> OpenGameplayWindow() override;
    /// UIM::ResolveUIEntityAsync<UIWRoundEnd>(30), then UIWRoundEnd::Open(victory) (not awaited).
    Engine::Task<> OpenRoundEndWindow(bool victory) override;
};

}  // namespace Oskerra::Quorrin::UI
