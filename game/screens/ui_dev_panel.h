#pragma once
// The developer panel: adds 1000 money or 1000 gems, or wipes every stored key (all progress and
// settings) and quits two frames later, so that the next start is a fresh install.

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class Button; }
namespace Oskerra::Quorrin::AppManagers { class MData; }

namespace Oskerra::Quorrin::UI {

class UIDevPanel : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevPanel)
public:
    void Show();
    void Hide();
    /// Money + 1000, then hides the panel.
    void AddMoney();
    /// Gems + 1000, then hides the panel.
    void AddGems();
    /// Deletes every key of the key-value store, waits 2 frames and asks the main loop to quit.
    Engine::Task<> WipeAndQuit();
    /// True once MData was resolved and the buttons bound.
    bool IsReady() const;

protected:
    void WhenCreated() override;

private:
    Engine::Task<> Bind();

    Engine::Handle<Engine::Button> _addMoneyBtn;
    Engine::Handle<Engine::Button> _addGemsBtn;
    Engine::Handle<Engine::Button> _hideBtn;
    Engine::Handle<Engine::Button> _mainMenuBtn;
    Engine::Handle<AppManagers::MData> _data;
    // From the panel's creation to its destruction.
    Engine::SubscriptionBag _bindings;
};

}  // namespace Oskerra::Quorrin::UI
