#pragma once
// The legacy kit's reflected types and button click targets, registered explicitly from the start-up
// path.

namespace Oskerra::Quorrin {

/// Registers the kit's views, canvases, transitions and widgets and the click targets its buttons
/// name (idempotent).
void RegisterLegacyUiTypes();

}  // namespace Oskerra::Quorrin
