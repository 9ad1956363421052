#include "game/app/app_loader.h"

#include <memory>

#include "engine/async/awaitables.h"
#include "engine/core/main_loop.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "framework/utilities/routine_runner.h"
#include "game/app/app_core.h"
#include "game/config/app_consts.h"

namespace Oskerra::Quorrin::AppCore {

ENGINE_REFLECT(AppLoader, "Oskerra.Quorrin.AppCore.AppLoader") {
    r.Base<Engine::Behaviour>().Field("_loadingText", &AppLoader::_loadingText);
}

const char* AppLoader::LoadingText(int step) {
    switch (step % 3) {
        case 0: return "Loading.";
        case 1: return "Loading..";
        default: return "Loading...";
    }
}

void AppLoader::WhenEnabled() { LoadRoutine().Forget(); }

void AppLoader::StartLoadingText() {
    // Game time accumulated in double, so that 18 frames of 1/60 s make exactly one 0.3 s step.
    struct State {
        double elapsed = 0;
        int i = 0;
    };
    auto state = std::make_shared<State>();
    Engine::Handle<AppLoader> self = this;
    Trevalo::Utilities::StartRoutine(*this, Trevalo::Utilities::Routine([state, self](float dt) {
        if (!self) return false;
        state->elapsed += dt;
        while (state->elapsed + 1e-6 >= kTextStep) {
            state->elapsed -= kTextStep;
            if (self->_loadingText) self->_loadingText->SetText(LoadingText(state->i));
            ++state->i;
        }
        return true;
    }));
}

Engine::Task<> AppLoader::LoadRoutine() {
    StartLoadingText();
    _cg = GetSceneObject().GetComponent<Engine::CanvasGroup>();
    co_await Engine::NextFrame();
    // Polled frame by frame rather than through WaitUntil with a capturing predicate: GCC 12 destroys
    // such a temporary twice when a suspended frame is destroyed (a quit during loading).
    auto load = Engine::Runtime::Current().GetWorld().LoadSceneAsync(AppConsts::MainSceneName);
    while (!load->isDone) co_await Engine::NextFrame();
    if (load->failed) {
        // The loading screen would stay forever: stop the run and let its driver report why.
        Engine::Runtime::Current().Loop().Fail(load->error + " (loading the scene \"" + AppConsts::MainSceneName + "\")");
        co_return;
    }
    co_await Engine::NextFrame();
    while (!AppCore::AppInitialized.Value()) co_await Engine::NextFrame();
    if (_cg) {
        Engine::Handle<Engine::CanvasGroup> cg = _cg;
        Engine::Tweens::To<float>(cg.Get(), [cg] { return cg ? cg->Alpha() : 0.0f; }, [cg](const float& a) { if (cg) cg->SetAlpha(a); }, 0.0f,
                                  kFadeDuration);
    }
    co_await Engine::Delay(kFadeDuration);
    Engine::Destroy(&GetSceneObject());
}

}  // namespace Oskerra::Quorrin::AppCore
