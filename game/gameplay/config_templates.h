#pragma once
// What gameplay requires of the templates the configuration names. The configuration sits below
// gameplay, so it holds plain template roots; gameplay finds its component on them here, and its
// content checks report a template that lacks it (`quorrin content check`).

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/config/fwd.h"

namespace Engine {
class ValidationContext;
}  // namespace Engine
namespace Oskerra::Quorrin::Core {

class LevelData;

/// The LevelData at the root of a level template; null for a null reference or a root without one.
LevelData* LevelTemplate(const Engine::Handle<Engine::SceneObject>& levelTemplate);

/// Content check of CoreConfig: a currency pack template without a CurrencyPack at its root is an error.
void CheckPackTemplates(Configs::CoreConfig& config, Engine::ValidationContext& context);
/// Content check of LevelsConfig: a level template without a LevelData at its root is an error (an
/// empty entry is left to the level list's own check).
void CheckLevelTemplates(Configs::LevelsConfig& config, Engine::ValidationContext& context);

}  // namespace Oskerra::Quorrin::Core
