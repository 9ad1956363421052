/*
 * Keeps the colour of registered pictures in step with the current colour scheme. Enabling the
 * system resolves the scheme manager into a handle; registering a component then subscribes to
 * that manager's scheme, and the callback looks the scheme up in the component's own map and
 * writes the colour to its targets. The subscription goes into the component's
 * LifetimeDisposables, so the system itself keeps no list of pictures.
 */
#include "game/presentation/cs_color_scheme_picture_color.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "game/presentation/mcolor_schemes.h"

namespace Oskerra::Quorrin::Systems {

using Components::CColorSchemePictureColor;

ENGINE_REFLECT(CSColorSchemePictureColor, "Oskerra.Quorrin.Systems.CSColorSchemePictureColor") {}

Engine::Task<> CSColorSchemePictureColor::OnSystemEnable() {
    _mColorSchemes = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MColorSchemes>();
}

void CSColorSchemePictureColor::OnComponentRegistered(CColorSchemePictureColor* component) {
    AppManagers::MColorSchemes* schemes = _mColorSchemes.Get();
    // The manager never registered (its resolve time-out was logged): nothing to follow.
    if (!schemes) return;
    // The callback captures a handle instead of the raw pointer, so a component destroyed before a
    // scheme change is skipped, not dereferenced.
    Engine::Handle<CColorSchemePictureColor> picture = component;
    schemes->CurrentColorScheme()
        .Subscribe([picture](Configs::ColorSchemes scheme) {
            CColorSchemePictureColor* c = picture.Get();
            if (!c) return;
            const auto it = c->SchemesColors.find(scheme);
            // A scheme without an entry is logged and the picture keeps the colour it had.
            if (it == c->SchemesColors.end()) {
                Engine::Log::Error("[CSColorSchemePictureColor]: " + c->GetSceneObject().Name() + " doesn't have color entry for '" +
                                       Engine::EnumName(scheme) + "' color scheme.",
                                   c);
                return;
            }
            // The flags are tested separately, so one component can colour both an image and a
            // sprite renderer.
            if (c->ImageVariant)
                if (Engine::Image* image = c->TargetImage.Get()) image->SetColor(it->second);
            if (c->SpriteRendererVariant)
                if (Engine::SpriteRenderer* renderer = c->TargetSpriteRenderer.Get()) renderer->SetColor(it->second);
        })
        .AddTo(component->LifetimeDisposables);
}

}  // namespace Oskerra::Quorrin::Systems
