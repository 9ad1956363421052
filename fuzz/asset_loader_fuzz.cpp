// Feeds arbitrary bytes to the JSON asset loader as a template/configuration file and as a scene.
// Every input must end in a loaded asset or a ContentError; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"

using namespace Engine;

namespace FuzzAssets {

enum class Mode { Off = 0, On = 1, Auto = 2 };
struct Entry {
    int level = 0;
    float value = 0;
    std::vector<std::string> tags;
};

class Config : public Object {
    ENGINE_REFLECTED(Config)
public:
    Mode mode = Mode::Off;
    std::vector<Entry> entries;
    std::map<Mode, Color> colours;
    Handle<SceneObject> prefab;
    Handle<Config> next;
};

class Part : public Behaviour {
    ENGINE_REFLECTED(Part)
public:
    bool flag = false;
    int count = 0;
    Vec2 v2;
    Vec3 v3;
    Quat q;
    std::string text;
    Entry entry;
    Handle<Transform> link;
    Handle<Part> other;
    Handle<Config> config;
};

static const bool modes = ReflectEnum<Mode>({{"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}}, "Fuzz.Mode");
ENGINE_RECORD(Entry, "Fuzz.Entry") { r.Field("level", &Entry::level).Field("value", &Entry::value).Field("tags", &Entry::tags); }
ENGINE_REFLECT(Config, "Fuzz.Config") {
    r.Field("mode", &Config::mode).Field("entries", &Config::entries).Field("colours", &Config::colours).Field("prefab", &Config::prefab).Field("next", &Config::next);
}
ENGINE_REFLECT(Part, "Fuzz.Part") {
    r.Field("flag", &Part::flag).Field("count", &Part::count).Field("v2", &Part::v2).Field("v3", &Part::v3).Field("q", &Part::q)
        .Field("text", &Part::text).Field("entry", &Part::entry).Field("link", &Part::link).Field("other", &Part::other).Field("config", &Part::config);
}

std::filesystem::path Root() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("quorrin-fuzz-" + std::to_string(getpid())) / "content";
        std::filesystem::create_directories(dir / "scenes");
        ContentRoot::Set(dir.string());
        // A valid neighbour the input may refer to as "asset:Other.json".
        std::ofstream(dir / "Other.json") << R"({"type": "Fuzz.Config", "fields": {"mode": "On"}})";
        return dir;
    }();
    return root;
}

}  // namespace FuzzAssets

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto root = FuzzAssets::Root();
    {
        std::ofstream out(root / "Input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::copy_file(root / "Input.json", root / "scenes" / "Input.json", std::filesystem::copy_options::overwrite_existing);
    Runtime runtime;
    AssetDatabase db;
    try {
        if (SceneObject* tmpl = dynamic_cast<SceneObject*>(&db.Load("Input.json"))) runtime.GetWorld().Instantiate(tmpl);
    } catch (const ContentError&) {
    }
    try {
        db.BuildScene("Input", runtime.GetWorld());
    } catch (const ContentError&) {
    }
    return 0;
}
