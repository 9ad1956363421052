#pragma once
// Keeps the screens of a legacy UI manager inside the safe area on tall displays (width / height
// below 0.5555556, narrower than 9:16): at its first start it insets each screen root from below by
// the safe area's bottom and from above by half the height the safe area leaves out, both converted
// into the screen's reference units. Wider displays are left as authored.

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::FrameworkUI {

enum class SafeArea { Default = 0, iPhoneX = 1 };
ENGINE_REFLECTED_ENUM(SafeArea)

class UltraWideScreenSupport : public Engine::Behaviour {
    ENGINE_REFLECTED(UltraWideScreenSupport)
public:
    /// Maps currFrom from [minFrom, maxFrom] linearly onto [minTo, maxTo] (no clamping).
    static float ToAnotherSystemValue(float currFrom, float minFrom, float maxFrom, float minTo, float maxTo);
    /// The adjustment itself (what the first start runs); true when the screen was tall enough.
    bool Apply();

protected:
    void WhenStarted() override;

private:
    SafeArea _safeArea = SafeArea::Default;  // kept for content; nothing depends on it
};

}  // namespace Oskerra::Quorrin::FrameworkUI
