#pragma once
// The real game booted headless, with helpers to reach a screen's objects by their path under the
// window or panel and to get to the menu or into a round.

#include <string>

#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/level_data.h"
#include "game/presentation/mcamera.h"
#include "tests/scenarios/boot_fixture.h"

namespace ScreenTests {

class ScreenBootTest : public Scenarios::BootTest {
protected:
    /// The object at `path` under the first W of the scene (or the one the UI manager holds).
    template <class W>
    Engine::SceneObject& In(const std::string& path) {
        W* entity = World().template FindObjectOfType<W>();
        if (!entity) entity = Ui()->template ResolveUIEntity<W>();
        if (!entity) throw Engine::NullReferenceError("no such screen entity");
        Engine::Transform* t = entity->GetTransform().Find(path);
        if (!t) throw Engine::KeyNotFoundError(path);
        return t->GetSceneObject();
    }
    template <class W>
    Engine::Button& Btn(const std::string& path) { return *In<W>(path).template GetComponent<Engine::Button>(); }
    template <class W>
    std::string Text(const std::string& path) { return In<W>(path).template GetComponent<Engine::TextLabel>()->Text(); }

    Oskerra::Quorrin::Core::LevelData* Level() { return WorldManager()->CurrentLevel.Value().Get(); }
    Oskerra::Quorrin::AppManagers::MConfig* Config() {
        return Trevalo::Core::ManagersCore::Managers::Resolve<Oskerra::Quorrin::AppManagers::MConfig>();
    }
    Oskerra::Quorrin::AppManagers::MCamera* Camera() {
        return Trevalo::Core::ManagersCore::Managers::Resolve<Oskerra::Quorrin::AppManagers::MCamera>();
    }

    /// Boots a player who has done both tutorials, with `gems`, and waits for the menu to bind.
    void BootToMenu(int gems = 0) {
        Store().SetInt("TutorialCompleted", 1);
        Store().SetInt("TutorialMenuCompleted", 1);
        Store().SetInt("Gems", gems);
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
        Frames(2);
    }
    /// From the menu, presses play and waits for the round's HUD to bind.
    void PlayRound();
};

}  // namespace ScreenTests
