// The game's types come from its registration calls alone: every class the shipped content names is
// known once they ran, and running them again (every start-up path and test may) changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/content_root.h"
#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "framework/ecs/system_class.h"
#include "game/config/levels_config.h"
#include "game/game_types.h"

namespace {

std::map<std::string, std::size_t> FieldCounts() {
    std::map<std::string, std::size_t> out;
    for (const Engine::ClassInfo* c : Engine::ClassRegistry::All()) out[c->fullName] = c->AllFields().size();
    return out;
}

std::size_t LevelsCheckMessages() {
    Oskerra::Quorrin::Configs::LevelsConfig config;
    config.WhenAllLevelsCompletedChoose = Oskerra::Quorrin::Configs::LevelsConfig::OnAllCompletedChoose::LoopInterval;
    config.Levels.resize(2);
    config.Interval = {1, 0};
    Engine::ValidationContext context("configs/LevelsConfig.json");
    Engine::ContentValidators::Run(config, context);
    return context.Messages().size();
}

// The class names of a content file: an asset's "type" and each component's; "type" inside "fields"
// is a serialized value (an image's fill type, a pack's currency).
template <class F>
void ClassNames(const nlohmann::json& node, bool classPosition, const F& visit) {
    if (node.is_array()) {
        for (const auto& item : node) ClassNames(item, classPosition, visit);
    } else if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "type" && classPosition && it.value().is_string()) visit(it.value().get<std::string>());
            else if (it.key() == "components" || it.key() == "children") ClassNames(it.value(), true, visit);
        }
    }
}

TEST(TypeRegistration, EveryClassTheShippedContentNamesIsRegistered) {
    Oskerra::Quorrin::RegisterGameTypes();
    Engine::ContentRoot::Set("");
    const std::filesystem::path root = Engine::ContentRoot::Get();
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    std::set<std::string> checked;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        ClassNames(nlohmann::json::parse(in), true, [&](const std::string& name) {
            if (!checked.insert(name).second) return;
            EXPECT_NE(Engine::ClassRegistry::FindByName(name), nullptr)
                << name << " (named in " << entry.path().lexically_relative(root).string()
                << ") is not in its module's registration list";
        });
    }
    EXPECT_GT(checked.size(), 50u);
}

TEST(TypeRegistration, RegisteringAgainChangesNothing) {
    Oskerra::Quorrin::RegisterGameTypes();
    const auto fields = FieldCounts();
    const std::size_t systems = Trevalo::Core::ECS::SystemClasses::All().size();
    const std::size_t messages = LevelsCheckMessages();
    ASSERT_EQ(systems, 3u);
    ASSERT_EQ(messages, 1u);  // the empty looping interval

    Oskerra::Quorrin::RegisterGameTypes();
    EXPECT_EQ(FieldCounts(), fields);
    EXPECT_EQ(Trevalo::Core::ECS::SystemClasses::All().size(), systems);
    EXPECT_EQ(LevelsCheckMessages(), messages);
}

}  // namespace
