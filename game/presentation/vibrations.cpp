/*
 * Looks the manager up afresh on every call and keeps no pointer to it, so a request made before
 * the manager is registered is dropped, not queued for later.
 */
#include "game/presentation/vibrations.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "game/presentation/mvibrations.h"

namespace Oskerra::Quorrin::AppManagers {

void Vibrations::PlayVibration(Configs::VibrationsTypes vibrationType) {
    MVibrations* vibrations = Trevalo::Core::ManagersCore::Managers::Resolve<MVibrations>();
    if (!vibrations) {
        Engine::Log::Error("[MVibration]: Action failed. Vibration Manager is not initialized yet.");
        return;
    }
    vibrations->PlayVibration(vibrationType);
}

}  // namespace Oskerra::Quorrin::AppManagers
