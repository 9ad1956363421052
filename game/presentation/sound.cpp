/*
 * Forwards each call to the sound manager, looked up anew every time, so no pointer is kept
 * between calls and a manager registered later serves the next one.
 */
#include "game/presentation/sound.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "game/presentation/msound.h"

namespace Oskerra::Quorrin::AppManagers {

namespace {
MSound* Resolved() {
    MSound* sound = Trevalo::Core::ManagersCore::Managers::Resolve<MSound>();
    // Reported in one place for all the calls; the null result makes them do nothing.
    if (!sound) Engine::Log::Error("[MSound]: Action failed. Sound Manager is not initialized yet.");
    return sound;
}
}  // namespace

void Sound::PlaySound(Configs::SoundTypes soundType) {
    if (MSound* sound = Resolved()) sound->PlaySound(soundType);
}

void Sound::PlayMusic(Configs::MusicTypes musicType) {
    if (MSound* sound = Resolved()) sound->PlayMusic(musicType);
}

void Sound::PauseMusic() {
    if (MSound* sound = Resolved()) sound->PauseMusic();
}

void Sound::ResumeMusic() {
    if (MSound* sound = Resolved()) sound->ResumeMusic();
}

}  // namespace Oskerra::Quorrin::AppManagers
