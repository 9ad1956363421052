#pragma once
// Follows every CColorSchemePictureColor: on registration and on every later change of the current
// colour scheme, sets the picture's color from its map (image and sprite renderer alike).

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "framework/ecs/on_component_system.h"
#include "framework/ecs/system_class.h"
#include "game/presentation/c_color_scheme_picture_color.h"
#include "game/presentation/fwd.h"

namespace Oskerra::Quorrin::Systems {

class CSColorSchemePictureColor
    : public Trevalo::Core::ECS::SystemClass<CSColorSchemePictureColor, Trevalo::Core::ECS::OnComponentSystem<Components::CColorSchemePictureColor>> {
    ENGINE_REFLECTED(CSColorSchemePictureColor)
protected:
    /// Resolves the colour-scheme manager.
    Engine::Task<> OnSystemEnable() override;
    /// Binds the component to the current scheme for as long as the component is enabled.
    void OnComponentRegistered(Components::CColorSchemePictureColor* component) override;

private:
    Engine::Handle<AppManagers::MColorSchemes> _mColorSchemes;
};

}  // namespace Oskerra::Quorrin::Systems
