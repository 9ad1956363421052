/*
 * Passes static calls on to the UI manager, which is looked up afresh for each call, so nothing
 * here holds a pointer to it between operations. Calls that return a plain result use Immediate,
 * while the coroutines suspend in Manager first and then await the manager's own task, finishing
 * when that does.
 */
#include "framework/ui/uim.h"

#include "engine/core/log.h"

namespace Trevalo::Core::UI {

UIManager* UIM::Immediate() {
    UIManager* m = ManagersCore::Managers::Resolve<UIManager>();
    if (!m) Engine::Log::Error("[MUI]: Action failed. UI Manager is not initialized yet.");
    return m;
}

Engine::Task<UIManager*> UIM::Manager() { return ManagersCore::Managers::ResolveAsync<UIManager>(); }

UIEntity* UIM::ResolveUIEntity(const std::type_info& entityClass) {
    UIManager* m = Immediate();
    return m ? m->ResolveUIEntity(entityClass) : nullptr;
}

void UIM::HideAllUI() {
    if (UIManager* m = Immediate()) m->HideAllUI();
}

void UIM::HideAllPanels() {
    if (UIManager* m = Immediate()) m->HideAllPanels();
}

void UIM::SetFadeColor(const Engine::Color& newColor) {
    if (UIManager* m = Immediate()) m->SetFadeColor(newColor);
}

// The two waits add up: timeOut starts counting only once the manager is there, so the whole call
// can take longer than timeOut.
Engine::Task<UIEntity*> UIM::ResolveUIEntityAsync(const std::type_info& entityClass, float timeOut) {
    UIManager* m = co_await Manager();
    if (!m) co_return nullptr;
    UIEntity* entity = co_await m->ResolveUIEntityAsync(entityClass, timeOut);
    co_return entity;
}

// The window is checked by the manager, so a null one throws inside this coroutine after the wait,
// and not at all if no manager arrives.
Engine::Task<> UIM::OpenWindow(UIWindow* window, bool withPreviousWindowCloseAnimation) {
    if (UIManager* m = co_await Manager()) co_await m->OpenWindow(window, withPreviousWindowCloseAnimation);
}

Engine::Task<> UIM::CloseWindow(UIWindow* window, bool withAnimation) {
    if (UIManager* m = co_await Manager()) co_await m->CloseWindow(window, withAnimation);
}

Engine::Task<> UIM::CloseCurrentWindow(bool withAnimation) {
    if (UIManager* m = co_await Manager()) co_await m->CloseCurrentWindow(withAnimation);
}

Engine::Task<> UIM::DisplayPanel(UIPanel* panel) {
    if (UIManager* m = co_await Manager()) co_await m->DisplayPanel(panel);
}

Engine::Task<> UIM::HidePanel(UIPanel* panel, bool withAnimation) {
    if (UIManager* m = co_await Manager()) co_await m->HidePanel(panel, withAnimation);
}

Engine::Task<> UIM::Fade(float duration) {
    if (UIManager* m = co_await Manager()) co_await m->Fade(duration);
}

Engine::Task<> UIM::FadeOut(float duration) {
    if (UIManager* m = co_await Manager()) co_await m->FadeOut(duration);
}

// The range check on duration likewise runs only once the manager has been obtained.
Engine::Task<> UIM::FadeTo(float targetAlpha, float duration) {
    if (UIManager* m = co_await Manager()) co_await m->FadeTo(targetAlpha, duration);
}

}  // namespace Trevalo::Core::UI
