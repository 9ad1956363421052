#pragma once
// The round-progress panel: a fill image and an optional text. Nothing drives them yet.

#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_panel.h"

namespace Oskerra::Quorrin::AppManagers { class MGame; }

namespace Oskerra::Quorrin::UI {

class UIPRoundProgress : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPRoundProgress)
protected:
    Engine::Task<> OnCreation() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    bool _withText = true;
    Engine::Handle<Engine::Image> _fillImage;
    Engine::Handle<Engine::TextLabel> _progressText;
    Engine::Handle<AppManagers::MGame> _game;
};

}  // namespace Oskerra::Quorrin::UI
