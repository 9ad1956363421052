// The UI manager's windows and panels: the window stack, the accompanying and window-dependent panels,
// and panel display and hide.
#include <algorithm>

#include "engine/core/type_name.h"
#include "framework/ui/ui_manager.h"

namespace Trevalo::Core::UI {

namespace {
// Hands the pointer back as a reference. Callers that are plain functions, such as OpenWindow,
// therefore throw on null at the call itself, before a coroutine exists.
template <class T>
T& Checked(T* p, const char* name) {
    if (!p) throw Engine::ArgumentNullError(name);
    return *p;
}
}  // namespace

UIWindow* UIManager::TopWindow() const { return _windowsStack.empty() ? nullptr : _windowsStack.back().Get(); }

// The null test matters: a handle in the list that yields null would otherwise compare equal to a
// null panel.
bool UIManager::IsShown(const UIPanel* panel) const {
    return panel && std::any_of(_showedPanels.begin(), _showedPanels.end(), [&](const auto& p) { return p.Get() == panel; });
}

// ---------------------------------------------------------------- windows

Engine::Task<> UIManager::OpenWindow(UIWindow* window, bool withPreviousWindowCloseAnimation) {
    return OpenSequence(&Checked(window, "window"), withPreviousWindowCloseAnimation);
}

// Hides the current window, then shows the new one on top of the stack. The hidden window keeps
// its stack entry, which lets CloseSequence bring it back. The parameter is a handle because the
// window may be gone by the time an await returns, hence the checks after each one.
Engine::Task<> UIManager::OpenSequence(Engine::Handle<UIWindow> handle, bool withPreviousWindowCloseAnimation) {
    if (UIWindow* current = _currentWindow.Value().Get()) co_await HideWindow(current, withPreviousWindowCloseAnimation);
    UIWindow* window = handle.Get();
    if (!window) co_return;

    // Only the classes are kept, since the panels named here may be templates; DisplayPanel later
    // resolves the instance by class.
    std::vector<const std::type_info*> accompanying;
    for (const auto& p : window->AccompanyingPanels())
        if (UIPanel* panel = p.Get()) accompanying.push_back(&typeid(*panel));
    // Gathered before hiding, because HidePanelSequence erases from _showedPanels.
    std::vector<UIPanel*> toHide;
    for (UIPanel* panel : ShowedPanels()) {
        const std::type_info& cls = typeid(*panel);
        // Compares exact classes, so a panel derived from a listed class does not count as listed.
        const bool listed = std::any_of(accompanying.begin(), accompanying.end(), [&](const std::type_info* t) { return *t == cls; });
        if (!listed && IsSameOrSubclass(cls, typeid(UIWindowDependentPanel))) toHide.push_back(panel);
    }
    for (auto it = toHide.rbegin(); it != toHide.rend(); ++it) HidePanel(*it, false).Forget();

    window->GetSceneObject().SetActive(true);
    // A window reopened by CloseSequence is already on top and gets no second entry. One lying
    // deeper does: opening A over A, B gives A, B, A.
    if (TopWindow() != window) _windowsStack.emplace_back(window);
    window->OnShowBegin();
    _currentWindow = handle;
    // Not awaited, so the panels animate alongside the window. Panels still on display are left
    // alone by DisplaySequence.
    for (const std::type_info* cls : accompanying) DisplayPanel(*cls).Forget();

    co_await window->ShowAnimation();
    if (!handle) co_return;
    window->ShowAnimationDisposables().Clear();
    window->OnShowEnd();
}

// Waits for the entity only when it can't be resolved at once. If the wait yields nothing, or
// something that is no window, nothing is opened.
Engine::Task<> UIManager::OpenWindowOfClass(const std::type_info& windowClass, bool withPreviousWindowCloseAnimation) {
    UIEntity* entity = ResolveUIEntity(windowClass);
    if (!entity) entity = co_await ResolveUIEntityAsync(windowClass, DEFAULT_TIMEOUT);
    if (auto* window = dynamic_cast<UIWindow*>(entity)) co_await OpenWindow(window, withPreviousWindowCloseAnimation);
}

Engine::Task<> UIManager::HideWindow(UIWindow* window, bool withAnimation) {
    return HideSequence(&Checked(window, "window"), withAnimation);
}

// Hides the top window but leaves it on the stack; popping is up to CloseSequence.
Engine::Task<> UIManager::HideSequence(Engine::Handle<UIWindow> handle, bool withAnimation) {
    UIWindow* window = handle.Get();
    if (!window) co_return;
    if (TopWindow() != window) {
        LogWarning("Couldn't hide " + Engine::TypeName::FullOf(*window) + " window. It is not opened.");
        co_return;
    }
    // Cleared before the animation starts, so the button bindings are already gone while the
    // window is animating out.
    window->ShowtimeDisposables().Clear();
    window->ButtonsBindingsDisposables().Clear();
    window->OnHideBegin();
    if (withAnimation) co_await window->HideAnimation();
    if (!handle) co_return;
    window->HideAnimationDisposables().Clear();
    window->OnHideEnd();
    window->GetSceneObject().SetActive(false);
    // Emptied so that the next OpenSequence finds no window left to hide.
    _currentWindow = Engine::Handle<UIWindow>();
}

// The name is taken while the window is known to exist, so the warning in CloseSequence can be
// written without it.
Engine::Task<> UIManager::CloseWindow(UIWindow* window, bool withAnimation) {
    Checked(window, "window");
    return CloseSequence(window, withAnimation, Engine::TypeName::FullOf(*window));
}

// An unresolved class ends in the warning of CloseSequence, not in an exception as a null window
// does in CloseWindow.
Engine::Task<> UIManager::CloseWindowOfClass(const std::type_info& windowClass, bool withAnimation) {
    auto* window = dynamic_cast<UIWindow*>(ResolveUIEntity(windowClass));
    return CloseSequence(window, withAnimation, Engine::TypeName::Full(windowClass));
}

// Closing B on a stack of A, B hides B, removes its entry and opens A again.
Engine::Task<> UIManager::CloseSequence(Engine::Handle<UIWindow> handle, bool withAnimation, std::string windowName) {
    UIWindow* window = handle.Get();
    if (!window || TopWindow() != window) {
        LogWarning("Couldn't close " + windowName + " window. It is not opened.");
        co_return;
    }
    co_await HideWindow(window, withAnimation);
    // Pop the window itself: an operation interleaved with the hide may have changed the stack.
    auto it = std::find(_windowsStack.rbegin(), _windowsStack.rend(), handle);
    // The search runs from the top, so with A, B, A the last entry goes. std::next(it).base()
    // turns the reverse iterator into the forward one for the same element, which erase needs.
    if (it != _windowsStack.rend()) _windowsStack.erase(std::next(it).base());
    // Not awaited: the close is finished before the window below has completed its show animation.
    if (UIWindow* top = TopWindow()) OpenWindow(top, true).Forget();
    else HideAllWindowDependentPanels();
}

Engine::Task<> UIManager::CloseCurrentWindow(bool withAnimation) {
    UIWindow* top = TopWindow();
    if (!top) {
        LogWarning("Nothing to close. There is no open window.");
        co_return;
    }
    co_await CloseWindow(top, withAnimation);
}

// ---------------------------------------------------------------- panels

Engine::Task<> UIManager::DisplayPanel(UIPanel* panel) { return DisplaySequence(&Checked(panel, "panel")); }

// The panel enters the list before its animation is awaited, so a second request made meanwhile
// ends at the IsShown test.
Engine::Task<> UIManager::DisplaySequence(Engine::Handle<UIPanel> handle) {
    UIPanel* panel = handle.Get();
    if (!panel || IsShown(panel)) co_return;
    panel->GetSceneObject().SetActive(true);
    _showedPanels.push_back(handle);
    panel->OnShowBegin();
    co_await panel->ShowAnimation();
    if (!handle) co_return;
    panel->ShowAnimationDisposables().Clear();
    panel->OnShowEnd();
}

Engine::Task<> UIManager::DisplayPanel(const std::type_info& panelClass) {
    UIEntity* entity = ResolveUIEntity(panelClass);
    if (!entity) entity = co_await ResolveUIEntityAsync(panelClass, DEFAULT_TIMEOUT);
    if (auto* panel = dynamic_cast<UIPanel*>(entity)) co_await DisplayPanel(panel);
}

// Null is accepted here, unlike in DisplayPanel: IsShown is false for it and the sequence ends at
// once.
Engine::Task<> UIManager::HidePanel(UIPanel* panel, bool withAnimation) { return HidePanelSequence(panel, withAnimation); }

Engine::Task<> UIManager::HidePanelSequence(Engine::Handle<UIPanel> handle, bool withAnimation) {
    UIPanel* panel = handle.Get();
    if (!IsShown(panel)) co_return;
    // Leaves the list before the animation, so a repeated hide during it does nothing.
    std::erase(_showedPanels, handle);
    panel->ShowtimeDisposables().Clear();
    panel->ButtonsBindingsDisposables().Clear();
    panel->OnHideBegin();
    if (withAnimation) co_await panel->HideAnimation();
    if (!handle) co_return;
    panel->HideAnimationDisposables().Clear();
    panel->OnHideEnd();
    panel->GetSceneObject().SetActive(false);
}

// Works on a copy, as each hide shortens the list, and goes from the latest shown panel to the
// earliest.
void UIManager::HideAllPanels() {
    const std::vector<UIPanel*> shown = ShowedPanels();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) HidePanel(*it, false).Forget();
}

void UIManager::HideAllWindowDependentPanels() {
    std::vector<UIPanel*> dependent;
    for (UIPanel* panel : ShowedPanels())
        if (IsSameOrSubclass(typeid(*panel), typeid(UIWindowDependentPanel))) dependent.push_back(panel);
    for (auto it = dependent.rbegin(); it != dependent.rend(); ++it) HidePanel(*it, false).Forget();
}

// With no window open, CloseCurrentWindow just logs its warning and the panels are still hidden.
void UIManager::HideAllUI() {
    CloseCurrentWindow(false).Forget();
    HideAllPanels();
}

}  // namespace Trevalo::Core::UI
