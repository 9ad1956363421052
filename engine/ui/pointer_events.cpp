/*
 * Registers the component with reflection; its signals are not registered as fields.
 */
#include "engine/ui/pointer_events.h"

namespace Engine {

ENGINE_REFLECT(PointerEvents, "Engine.UI.PointerEvents") { r.Base<Behaviour>(); }

}  // namespace Engine
