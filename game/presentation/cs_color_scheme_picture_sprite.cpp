/*
 * Swaps the sprite of registered pictures whenever the current colour scheme changes. The scheme
 * manager is resolved when the system is enabled, and each registered component gets its own
 * subscription to the scheme, which picks a sprite from that component's map. Subscribing delivers
 * the present scheme first, so a picture gets its sprite on registration without waiting for a
 * change.
 */
#include "game/presentation/cs_color_scheme_picture_sprite.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "game/presentation/mcolor_schemes.h"

namespace Oskerra::Quorrin::Systems {

using Components::CColorSchemePictureSprite;

ENGINE_REFLECT(CSColorSchemePictureSprite, "Oskerra.Quorrin.Systems.CSColorSchemePictureSprite") {}

Engine::Task<> CSColorSchemePictureSprite::OnSystemEnable() {
    _mColorSchemes = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MColorSchemes>();
}

void CSColorSchemePictureSprite::OnComponentRegistered(CColorSchemePictureSprite* component) {
    AppManagers::MColorSchemes* schemes = _mColorSchemes.Get();
    // The manager never registered (its resolve time-out was logged): nothing to follow.
    if (!schemes) return;
    // The subscription can outlive this call by far, so it looks the component up through a handle
    // each time and does nothing once it is gone.
    Engine::Handle<CColorSchemePictureSprite> picture = component;
    schemes->CurrentColorScheme()
        .Subscribe([picture](Configs::ColorSchemes scheme) {
            CColorSchemePictureSprite* c = picture.Get();
            if (!c) return;
            const auto it = c->SchemesSprites.find(scheme);
            // Without an entry for the scheme the previous sprite stays in place; the error names
            // the scene object and the scheme so that the map can be completed.
            if (it == c->SchemesSprites.end()) {
                Engine::Log::Error("[CSColorSchemePictureSprite]: " + c->GetSceneObject().Name() + " doesn't have sprite entry for '" +
                                       Engine::EnumName(scheme) + "' color scheme.",
                                   c);
                return;
            }
            // Image and sprite renderer are independent targets: either, both or neither may be
            // set, and a target that no longer exists is passed over.
            if (c->ImageVariant)
                if (Engine::Image* image = c->TargetImage.Get()) image->SetSprite(it->second.Get());
            if (c->SpriteRendererVariant)
                if (Engine::SpriteRenderer* renderer = c->TargetSpriteRenderer.Get()) renderer->SetSprite(it->second.Get());
        })
        .AddTo(component->LifetimeDisposables);
}

}  // namespace Oskerra::Quorrin::Systems
