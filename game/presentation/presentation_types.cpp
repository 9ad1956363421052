/*
 * Hands the folder's types to the reflection registry, adds the colour scheme's content check,
 * then gives gameplay its round-end feedback and its camera source. Gameplay reaches both through
 * its own interfaces, so it can use them without naming the classes that do the work.
 */
#include "game/presentation/presentation_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "game/config/installed.h"
#include "game/presentation/camera_arena_fit.h"
#include "game/presentation/camera_width_fit.h"
#include "game/presentation/c_color_scheme_picture_color.h"
#include "game/presentation/c_color_scheme_picture_sprite.h"
#include "game/presentation/color_scheme.h"
#include "game/presentation/color_schemes_config.h"
#include "game/presentation/color_schemes_types.h"
#include "game/presentation/cs_color_scheme_picture_color.h"
#include "game/presentation/cs_color_scheme_picture_sprite.h"
#include "game/presentation/fight_feedback.h"
#include "game/presentation/mcamera.h"
#include "game/presentation/mcolor_schemes.h"
#include "game/presentation/msound.h"
#include "game/presentation/mtutorial.h"
#include "game/presentation/mvibrations.h"
#include "game/presentation/round_vibrations.h"
#include "game/presentation/sky_gradient.h"
#include "game/presentation/sound_types.h"
#include "game/presentation/sounds_config.h"
#include "game/presentation/ui_tutorial_step.h"
#include "game/presentation/vibrations_config.h"
#include "game/presentation/vibrations_types.h"

namespace Oskerra::Quorrin {

void RegisterPresentationTypes() {
    // The list is written by hand: a reflected type added to the folder is registered by this call
    // only once it is named here. Enums and records stand beside the classes that use them, as
    // SoundTypes and AudioClipParameters do for the maps of SoundsConfig.
    Engine::RegisterReflected<
        Components::CColorSchemePictureColor, Components::CColorSchemePictureSprite, Configs::ColorScheme,
        Configs::MaterialColor, Configs::ColorSchemes, Configs::ColorSchemeChangeLogic, Configs::ColorSchemesConfig,
        Systems::CSColorSchemePictureColor, Systems::CSColorSchemePictureSprite, AppManagers::CameraArenaFit, AppManagers::CameraWidthFit,
        AppManagers::FightFeedback, AppManagers::SkyGradient, AppManagers::MCamera,
        AppManagers::MColorSchemes, AppManagers::MSound, AppManagers::MTutorial, AppManagers::MVibrations,
        Configs::SoundsConfig, Configs::AudioClipParameters, Configs::SoundTypes, Configs::MusicTypes, UI::UITutorialStep,
        Configs::VibrationsConfig, Configs::VibrationParameters, Configs::VibrationsTypes>();

    // Edit-time checks (`quorrin content check`; --fix writes their corrections).
    Engine::ContentValidators::Register<Configs::ColorScheme>(
        [](Configs::ColorScheme& scheme, Engine::ValidationContext&) { scheme.Validate(); });

    // Static storage keeps the object alive after this function returns, and a second call passes
    // the same object again instead of building another.
    static AppManagers::RoundVibrations roundVibrations;
    Installed<AppManagers::RoundFeedback>::Install(roundVibrations);
    // Kept static for the same reason as the feedback above.
    static AppManagers::MCameraSource camera;
    Installed<AppManagers::ViewCamera::Source>::Install(camera);
}

}  // namespace Oskerra::Quorrin
