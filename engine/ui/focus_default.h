#pragma once
// Marks the widget a screen's focus ring starts on (FocusNavigator): among the focusable widgets, the
// one whose marker has the highest priority.

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Engine {

class FocusDefault : public Behaviour {
    ENGINE_REFLECTED(FocusDefault)
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

private:
    int _priority = 0;
};

}  // namespace Engine
