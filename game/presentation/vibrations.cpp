#include "game/presentation/vibrations.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace Oskerra::Quorrin {
namespace {
const bool kVibrationsTypesReflected = Engine::ReflectEnum<Configs::VibrationsTypes>(
    {{"UIButtonClick", Configs::VibrationsTypes::UIButtonClick},
     {"RoundWin", Configs::VibrationsTypes::RoundWin},
     {"RoundLose", Configs::VibrationsTypes::RoundLose}},
    "Oskerra.Quorrin.Configs.VibrationsTypes");
}  // namespace

namespace AppManagers {

void Vibrations::PlayVibration(Configs::VibrationsTypes) {
    // The vibration manager is not part of the game yet: there is never one to forward to.
    Engine::Log::Error("[MVibration]: Action failed. Vibration Manager is not initialized yet.");
}

}  // namespace AppManagers
}  // namespace Oskerra::Quorrin
