#pragma once
// The sound facade: plays feedback without holding the sound manager. Each call looks the manager up
// without waiting; while it is not registered the call logs
// "[MSound]: Action failed. Sound Manager is not initialized yet." and does nothing.

#include "game/presentation/sound_types.h"

namespace Oskerra::Quorrin::AppManagers {

class Sound {
public:
    static void PlaySound(Configs::SoundTypes soundType);
    static void PlayMusic(Configs::MusicTypes musicType);
    static void PauseMusic();
    static void ResumeMusic();
};

}  // namespace Oskerra::Quorrin::AppManagers
