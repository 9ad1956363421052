#pragma once
// Keeps its rectangle inside the device's safe area: the anchors become the safe area's fractions of
// the screen, once, when the object is created (later changes, such as a rotation, are not followed).

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::UI {

class UISafeArea : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UISafeArea)
public:
    /// Anchors from `r` (screen pixels from the bottom-left) over the current screen size.
    void ApplySafeArea(const Engine::Rect& r);
    /// The last safe area applied.
    const Engine::Rect& SafeAreaRect() const { return _safeAreaRect; }

protected:
    void WhenCreated() override;

private:
    Engine::Handle<Engine::RectTransform> _panel;
    Engine::Rect _safeAreaRect;
};

}  // namespace Oskerra::Quorrin::UI
