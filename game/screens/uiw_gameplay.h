#pragma once
// The gameplay window, minimal for now: it exists, registers and opens with the round. The screens
// work adds the heads-up display and the upgrade area.

#include "engine/core/reflection.h"
#include "framework/ui/ui_window.h"

namespace Oskerra::Quorrin::UI {

class UIWGameplay : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWGameplay)
};

}  // namespace Oskerra::Quorrin::UI
