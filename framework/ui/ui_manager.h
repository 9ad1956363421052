#pragma once
// The UI manager: creates the windows and panels of its UI configuration once, in a layered display
// hierarchy under its canvas, registers them by exact class, and alone shows and hides them (window
// stack, accompanying panels, pop-ups) and fades a full-screen layer in and out. It lives on the scene
// object that carries the main canvas and its canvas scaler, and registers itself in the managers
// container while enabled (it is not catalogued).
//
// Index:
//   1. Editor-set fields and what the manager exposes
//   2. Windows and panels (ui_manager_screens.cpp)
//   3. Entity resolution
//   4. The fade layer (ui_manager_fade.cpp)
//   5. Creation: hierarchy, entity creation and registration (ui_manager.cpp)
//
// Operations that start others without awaiting them (the hides during an open, the accompanying
// panels' displays, the re-open after a close, HideAll*) run synchronously up to their first
// incomplete await and finish on their own.

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/ui/fwd.h"
#include "framework/managers/manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_entity.h"
#include "framework/ui/ui_panel.h"
#include "framework/ui/ui_window.h"

namespace Trevalo::Core::UI {

class UIManager : public ManagersCore::Manager<> {
    ENGINE_REFLECTED(UIManager)
public:
    /// Seconds of real time an entity resolution waits by default.
    static constexpr float DEFAULT_TIMEOUT = 30.0f;
    /// The layer of every object of the display hierarchy.
    static constexpr int UI_LAYER = 5;

    UIManager();
    ~UIManager() override;

    // ------------------------------------------------------------ 1. fields and exposed state
    // Editor-set; they take effect when the manager is created.
    void SetUIConfig(UIConfig* config) { _uiConfig = config; }
    UIConfig* GetUIConfig() const { return _uiConfig.Get(); }
    void SetStartFaded(bool faded) { _startFaded = faded; }
    /// Only r, g and b are used; the layer starts fully opaque in that colour.
    void SetStartFadeColor(const Engine::Color& color) { _startFadeColor = color; }
    void SetLogEnabled(bool enabled) { _logEnabled = enabled; }

    /// Fired on every click of a button that a UI entity bound when it was created.
    Engine::Signal<> UiButtonClicked;

    /// The canvas and scaler on the manager's own scene object (null when it has none).
    Engine::Canvas* MainCanvas() const;
    Engine::CanvasScaler* MainCanvasScaler() const;
    /// The shown panels, in the order they were displayed.
    std::vector<UIPanel*> ShowedPanels() const;
    /// The window that is shown, or null; a read-only view made on each read.
    Engine::ReadOnlyReactiveValue<Engine::Handle<UIWindow>> CurrentWindow() const { return _currentWindow.ReadOnly(); }
    /// The window stack, bottom first (a window opened twice appears twice).
    std::vector<UIWindow*> WindowsStack() const;
    /// The fade layer's opacity (0..1) and whether it catches pointer input.
    float FadeAlpha() const;
    bool FadeCatchesInput() const;
    Engine::Color FadeColor() const;
    /// The parent of entities of no known kind, and the parent of each kind in hierarchy order.
    Engine::Transform* DefaultEntitiesParent() const { return _defaultEntitiesParent.Get(); }
    Engine::Transform* ParentOfKind(std::type_index kind) const;

    /// "[UIManager]: " + message at information level, only when logging is enabled.
    void Log(std::string_view message) const;
    /// "[UIManager]: " + message at warning or error level, always.
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    /// a is b or derives from b (through the reflected class chain).
    static bool IsSameOrSubclass(std::type_index a, std::type_index b);

    // ------------------------------------------------------------ 2. windows and panels
    /// Hides the current window (animated when asked), shows `window` on top of the stack with its
    /// accompanying panels and hides the window-dependent panels it does not list. Null throws.
    Engine::Task<> OpenWindow(UIWindow* window, bool withPreviousWindowCloseAnimation = true);
    /// The registered window of class T (waiting for it, up to 30 s), then OpenWindow.
    template <class T>
    Engine::Task<> OpenWindow(bool withPreviousWindowCloseAnimation = true) {
        return OpenWindowOfClass(typeid(T), withPreviousWindowCloseAnimation);
    }
    Engine::Task<> OpenWindowOfClass(const std::type_info& windowClass, bool withPreviousWindowCloseAnimation = true);
    /// Hides the top window without popping it (a warning when `window` is not the top). Null throws.
    Engine::Task<> HideWindow(UIWindow* window, bool withAnimation);
    /// Hides and pops the top window and re-opens the one beneath; with none left, hides every
    /// window-dependent panel. A warning when `window` is not the top. Null throws.
    Engine::Task<> CloseWindow(UIWindow* window, bool withAnimation = true);
    /// CloseWindow for the registered window of class T; an unregistered class gives the close
    /// warning with T's name.
    template <class T>
    Engine::Task<> CloseWindow(bool withAnimation = true) {
        return CloseWindowOfClass(typeid(T), withAnimation);
    }
    Engine::Task<> CloseWindowOfClass(const std::type_info& windowClass, bool withAnimation = true);
    /// Closes the top window; a warning when the stack is empty.
    Engine::Task<> CloseCurrentWindow(bool withAnimation = true);
    /// Shows a panel that is not shown yet. Null throws.
    Engine::Task<> DisplayPanel(UIPanel* panel);
    /// The registered panel of a class (waiting for it, up to 30 s), then DisplayPanel.
    Engine::Task<> DisplayPanel(const std::type_info& panelClass);
    template <class T>
    Engine::Task<> DisplayPanel() {
        return DisplayPanel(typeid(T));
    }
    /// Hides a shown panel (animated when asked); nothing for a panel that is not shown or null.
    Engine::Task<> HidePanel(UIPanel* panel, bool withAnimation = true);
    /// HidePanels of every shown panel, last displayed first, without animation, not awaited.
    void HideAllPanels();
    /// The same for the shown window-dependent panels.
    void HideAllWindowDependentPanels();
    /// CloseCurrentWindow(false), not awaited, then HideAllPanels.
    void HideAllUI();

    // ------------------------------------------------------------ 3. entity resolution
    /// The registered entity of exactly that class, or null; never waits.
    UIEntity* ResolveUIEntity(const std::type_info& entityClass) const;
    template <class T>
    T* ResolveUIEntity() const {
        return dynamic_cast<T*>(ResolveUIEntity(typeid(T)));
    }
    /// The entity of that class once it registers; null after `timeOut` seconds of real time (with a
    /// logged error).
    Engine::Task<UIEntity*> ResolveUIEntityAsync(const std::type_info& entityClass, float timeOut = DEFAULT_TIMEOUT);
    template <class T>
    Engine::Task<T*> ResolveUIEntityAsync(float timeOut = DEFAULT_TIMEOUT) {
        UIEntity* entity = co_await ResolveUIEntityAsync(typeid(T), timeOut);
        co_return dynamic_cast<T*>(entity);
    }

    // ------------------------------------------------------------ 4. the fade layer
    /// The layer's colour becomes (r, g, b, 1); the given alpha is ignored.
    void SetFadeColor(const Engine::Color& newColor);
    /// FadeTo(1, duration): covers the screen.
    Engine::Task<> Fade(float duration);
    /// FadeTo(0, duration): uncovers the screen.
    Engine::Task<> FadeOut(float duration);
    /// Stops the running fade and moves the layer's opacity linearly to `targetAlpha` over `duration`
    /// seconds of game time (0: at once). The layer catches pointer input while the target is above 0
    /// and stops when a fade to 0 has ended. The task completes `duration` seconds of game time plus
    /// one update step later, also when a later fade took over. A negative duration throws.
    Engine::Task<> FadeTo(float targetAlpha, float duration);

protected:
    /// The kind parents of the hierarchy: (new empty scene object, UI entity base class), in order.
    virtual std::vector<std::pair<Engine::SceneObject*, std::type_index>> GetHierarchyStructure();
    /// Makes `element` a child of the manager's object with a rectangle transform filling it.
    void AddAsElementsParent(Engine::SceneObject* element);

    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    using EntityPair = std::pair<const std::type_info*, Engine::Handle<UIEntity>>;

    void CreateHierarchy();
    Engine::Task<> CreateEntities();
    void CreateEntry(const UIEntityData& entry);
    Engine::Task<> RegisterEntity(const std::type_info& entityClass, Engine::Handle<UIEntity> entity);
    void RejectDuplicate(const std::type_info& entityClass, UIEntity& entity);
    Engine::Task<> OpenSequence(Engine::Handle<UIWindow> window, bool withPreviousWindowCloseAnimation);
    Engine::Task<> HideSequence(Engine::Handle<UIWindow> window, bool withAnimation);
    Engine::Task<> CloseSequence(Engine::Handle<UIWindow> window, bool withAnimation, std::string windowName);
    Engine::Task<> DisplaySequence(Engine::Handle<UIPanel> panel);
    Engine::Task<> HidePanelSequence(Engine::Handle<UIPanel> panel, bool withAnimation);
    bool IsShown(const UIPanel* panel) const;
    UIWindow* TopWindow() const;
    Engine::Task<> FadeSequence(float targetAlpha, float duration);
    Engine::Task<> FadeRoutine(float targetAlpha, float duration, Engine::CancellationToken token);
    void SetFadeCatchesInput(bool catches);
    void SetFadeAlpha(float alpha);

    // Editor-set.
    Engine::Handle<UIConfig> _uiConfig;
    bool _startFaded = true;
    Engine::Color _startFadeColor = Engine::Color::Black();
    bool _logEnabled = false;

    // Run time.
    bool _selfDestructed = false;
    std::unordered_map<std::type_index, Engine::Handle<UIEntity>> _registeredEntities;
    Engine::ReactiveValue<Engine::Handle<UIEntity>> _newRegisteredEntity;
    Engine::ReactiveValue<EntityPair> _newEntity{EntityPair{nullptr, {}}};
    std::vector<std::pair<std::type_index, Engine::Handle<Engine::Transform>>> _showHierarchy;
    Engine::Handle<Engine::Transform> _defaultEntitiesParent;
    std::vector<Engine::Handle<UIPanel>> _showedPanels;
    std::vector<Engine::Handle<UIWindow>> _windowsStack;
    Engine::ReactiveValue<Engine::Handle<UIWindow>> _currentWindow;
    Engine::Handle<Engine::Canvas> _mainCanvas;
    Engine::Handle<Engine::CanvasScaler> _mainCanvasScaler;
    Engine::Handle<Engine::CanvasGroup> _fadeCG;
    Engine::Handle<Engine::Image> _fadeImage;
    Engine::SubscriptionBag _fadeDisposable;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Trevalo::Core::UI
