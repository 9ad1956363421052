#include "framework/utilities/extensions/subscription_bag_extension.h"

#include "engine/async/scheduler.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"

namespace Trevalo::Core::Extensions {

void SubscriptionBagExtension::ClearWithDelay(Engine::SubscriptionBag* container, float clearDelay) {
    if (!container) throw Engine::ArgumentNullError("container");
    Engine::Scheduler& scheduler = Engine::Scheduler::Current();
    // The bag ends the timer (by clearing or by being destroyed) before it could fire into a dead bag.
    const Engine::ScheduledWork timer = scheduler.AtTime(Engine::FrameStage::Update, false, Engine::Time::GameTime() + clearDelay,
                                                         [container] { container->Clear(); });
    container->Add(Engine::Disposable::Create([timer] {
        if (auto* s = Engine::Scheduler::TryCurrent()) s->Cancel(timer);
    }));
}

}  // namespace Trevalo::Core::Extensions
