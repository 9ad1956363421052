#pragma once
// The presentation folder's reflected types and content checks, registered explicitly from the
// start-up path, and what it provides to gameplay.

namespace Oskerra::Quorrin {

/// Registers the camera, colour schemes, tutorial, sound and vibrations and the colour scheme's
/// check, and installs gameplay's RoundFeedback (the round-end vibration) and ViewCamera::Source
/// (the camera manager) (idempotent).
void RegisterPresentationTypes();

}  // namespace Oskerra::Quorrin
