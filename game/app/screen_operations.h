#pragma once
// The application operations as the screens start them (their ApplicationOperations, installed by
// RegisterAppTypes): each runs the operation registered on the main scene's operations object.

#include "game/screens/application_operations.h"

namespace Oskerra::Quorrin::AppOperations {

class ScreenOperations final : public UI::ApplicationOperations {
public:
    /// Operations::Run<OpenMainMenuOperation>().
    Engine::Task<> OpenMainMenu() override;
    /// Operations::Run<ShowRateUsOperation>().
    Engine::Task<> ShowRateUs() override;
};

}  // namespace Oskerra::Quorrin::AppOperations
