/*
 * Registers the two parts of the store address as scene fields and opens the page they form. A
 * refused request is only logged; the task still completes normally.
 */
#include "game/app/show_rate_us_operation.h"

#include "engine/platform/platform.h"

namespace Oskerra::Quorrin::AppOperations {

ENGINE_REFLECT(ShowRateUsOperation, "Oskerra.Quorrin.AppOperations.ShowRateUsOperation") {
    r.Base<Trevalo::Core::OperationsCore::OperationBase<>>()
        .Field("_storeAddress", &ShowRateUsOperation::_storeAddress)
        .Field("_packageName", &ShowRateUsOperation::_packageName);
}

Engine::Task<> ShowRateUsOperation::Run() {
    const std::string url = StoreUrl();
    if (!Engine::Platform::Current().OpenUrl(url)) LogWarning("Couldn't open the store page " + url);
    co_return;
}

}  // namespace Oskerra::Quorrin::AppOperations
