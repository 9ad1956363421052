#pragma once
// The game's start refuses content that `quorrin content check` fails on: such content loads, and
// then stalls the game (a main scene that is not there, a level list with no level, a wave of no
// length). The check of the loading screen's own reference lives here too: the main scene it loads.

#include <string>

namespace Engine { class ValidationContext; }

namespace Oskerra::Quorrin::AppCore {

class AppLoader;

class ContentRefusal {
public:
    /// Runs the content check over the content root; throws Engine::ContentError with the first
    /// failing line of the check's report (and how many more there are) when it fails.
    static void RefuseBrokenContent();
    /// The loading screen's check: the main scene it loads exists in the content.
    static void CheckMainScene(AppLoader& loader, Engine::ValidationContext& context);
};

}  // namespace Oskerra::Quorrin::AppCore
