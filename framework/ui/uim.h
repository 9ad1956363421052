#pragma once
// The static facade through which game code reaches the UI manager without holding it. Immediate
// operations look the manager up without waiting and, when it is not registered, log
// "[MUI]: Action failed. UI Manager is not initialized yet." and do nothing (or give null). Awaiting
// operations first await the manager's registration (up to the container's 30 s time-out); when that
// yields nothing they do nothing more (the container has logged the time-out).

#include "engine/async/task.h"
#include "engine/core/math.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"

namespace Trevalo::Core::UI {

class UIM {
public:
    /// Seconds of real time entity resolutions wait by default.
    static constexpr float DEFAULT_TIMEOUT = 30.0f;

    // ------------------------------------------------------------ immediate
    template <class T>
    static T* ResolveUIEntity() {
        UIManager* m = Immediate();
        return m ? m->ResolveUIEntity<T>() : nullptr;
    }
    static UIEntity* ResolveUIEntity(const std::type_info& entityClass);
    static void HideAllUI();
    static void HideAllPanels();
    static void SetFadeColor(const Engine::Color& newColor);

    // ------------------------------------------------------------ awaiting
    template <class T>
    static Engine::Task<T*> ResolveUIEntityAsync(float timeOut = DEFAULT_TIMEOUT) {
        UIManager* m = co_await Manager();
        if (!m) co_return nullptr;
        T* entity = co_await m->ResolveUIEntityAsync<T>(timeOut);
        co_return entity;
    }
    static Engine::Task<UIEntity*> ResolveUIEntityAsync(const std::type_info& entityClass, float timeOut = DEFAULT_TIMEOUT);
    template <class T>
    static Engine::Task<> OpenWindow(bool withPreviousWindowCloseAnimation = true) {
        if (UIManager* m = co_await Manager()) co_await m->OpenWindow<T>(withPreviousWindowCloseAnimation);
    }
    static Engine::Task<> OpenWindow(UIWindow* window, bool withPreviousWindowCloseAnimation = true);
    /// Closes the registered window of class T (ResolveUIEntity, no waiting).
    template <class T>
    static Engine::Task<> CloseWindow(bool withAnimation = true) {
        if (UIManager* m = co_await Manager()) co_await m->CloseWindow<T>(withAnimation);
    }
    static Engine::Task<> CloseWindow(UIWindow* window, bool withAnimation = true);
    static Engine::Task<> CloseCurrentWindow(bool withAnimation = true);
    template <class T>
    static Engine::Task<> DisplayPanel() {
        if (UIManager* m = co_await Manager()) co_await m->DisplayPanel<T>();
    }
    static Engine::Task<> DisplayPanel(UIPanel* panel);
    /// Hides the registered panel of class T (ResolveUIEntity, no waiting); nothing when not shown.
    template <class T>
    static Engine::Task<> HidePanel(bool withAnimation = true) {
        if (UIManager* m = co_await Manager()) co_await m->HidePanel(m->ResolveUIEntity<T>(), withAnimation);
    }
    static Engine::Task<> HidePanel(UIPanel* panel, bool withAnimation = true);
    static Engine::Task<> Fade(float duration);
    static Engine::Task<> FadeOut(float duration);
    static Engine::Task<> FadeTo(float targetAlpha, float duration);

private:
    /// The registered manager, or null after logging the facade's error.
    static UIManager* Immediate();
    /// Awaits the manager's registration.
    static Engine::Task<UIManager*> Manager();
};

}  // namespace Trevalo::Core::UI
