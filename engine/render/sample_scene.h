#pragma once
// The scene `quorrin play` shows until the game's own scenes exist: a lit floor, a few primitives,
// a billboard sprite and a particle fountain, seen by a perspective main camera.

#include <memory>
#include <vector>

#include "engine/render/material.h"

namespace Engine {

class World;
class SceneObject;

/// The shared materials of the sample; they must outlive the scene's renderers' use of them
/// (destroying them early only turns the renderers magenta).
struct SampleAssets {
    std::vector<std::unique_ptr<Material>> materials;
};

/// Builds the sample scene into the active scene of `world`.
SampleAssets BuildSampleScene(World& world);

}  // namespace Engine
