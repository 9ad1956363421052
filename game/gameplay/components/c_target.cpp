/*
 * Registers the marker component for reflection, with no fields of its own.
 */
#include "game/gameplay/components/c_target.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CTarget, "Oskerra.Quorrin.Components.CTarget") { r.Base<Trevalo::Core::ECS::EntityComponent<>>(); }

}  // namespace Oskerra::Quorrin::Components
