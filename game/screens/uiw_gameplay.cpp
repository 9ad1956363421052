#include "game/screens/uiw_gameplay.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIWGameplay, "Oskerra.Quorrin.UI.UIWGameplay") { r.Base<Trevalo::Core::UI::UIWindow>(); }

}  // namespace Oskerra::Quorrin::UI
