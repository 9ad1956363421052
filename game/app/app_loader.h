#pragma once
// The loading scene's behaviour: animates the "Loading" text, loads "MainScene" in single mode (its
// own object survives through DontDestroyOnSceneLoad), waits for AppCore::AppInitialized, fades the
// loading screen out over 0.5 s and destroys it.

#include "engine/async/task.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"

namespace Oskerra::Quorrin::AppCore {

class AppLoader : public Engine::Behaviour {
    ENGINE_REFLECTED(AppLoader)
public:
    /// Seconds of game time between two changes of the loading text.
    static constexpr float kTextStep = 0.3f;
    /// Seconds of the loading screen's fade-out.
    static constexpr float kFadeDuration = 0.5f;

    /// "Loading" followed by one, two or three dots for step 0, 1, 2, 3, ... (i mod 3).
    static const char* LoadingText(int step);

protected:
    void WhenEnabled() override;

private:
    Engine::Task<> LoadRoutine();
    void StartLoadingText();

    Engine::Handle<Engine::TextLabel> _loadingText;
    Engine::Handle<Engine::CanvasGroup> _cg;
};

}  // namespace Oskerra::Quorrin::AppCore
