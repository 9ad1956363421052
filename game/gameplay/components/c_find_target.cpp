/*
 * Registers the finder for reflection, with the bot flag as its one template field.
 */
#include "game/gameplay/components/c_find_target.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CFindTarget, "Oskerra.Quorrin.Components.CFindTarget") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("_isBot", &CFindTarget::_isBot);
}

}  // namespace Oskerra::Quorrin::Components
