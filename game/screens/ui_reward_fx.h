#pragma once
// One reward image of a reward flight: in flight or inactive (alpha 0, waiting in the pool).

#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin {

class UIRewardFX : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIRewardFX)
public:
    /// Takes (or adds) the canvas group, makes it invisible and transparent to input, and takes the
    /// rectangle transform (an error is logged when there is none).
    void Init();

    bool isActive = false;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::RectTransform> rectTransform;
};

}  // namespace Oskerra::Quorrin
