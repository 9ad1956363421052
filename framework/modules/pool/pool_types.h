#pragma once
// The pool module's reflected types, registered explicitly from the start-up path.

namespace Trevalo::Modules::Pool {

/// Registers the module's reflected classes, records and enumerations (idempotent).
void RegisterPoolTypes();

}  // namespace Trevalo::Modules::Pool
