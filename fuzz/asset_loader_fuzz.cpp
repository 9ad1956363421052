// Feeds arbitrary bytes to the JSON asset loader as a template/configuration file and as a scene.
// Every input must end in a loaded asset or a ContentError; anything else is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/core/core_types.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"

using namespace Engine;

namespace FuzzAssets {

enum class Mode { Off = 0, On = 1, Auto = 2 };
ENGINE_REFLECTED_ENUM(Mode)
struct Entry {
    ENGINE_REFLECTED_RECORD(Entry)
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

ENGINE_ENUM(Mode) { ReflectEnum<Mode>({{"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}}, "Fuzz.Mode"); }
ENGINE_RECORD(Entry, "Fuzz.Entry") { r.Field("level", &Entry::level).Field("value", &Entry::value).Field("tags", &Entry::tags); }
ENGINE_REFLECT(Config, "Fuzz.Config") {
    r.Field("mode", &Config::mode).Field("entries", &Config::entries).Field("colours", &Config::colours).Field("prefab", &Config::prefab).Field("next", &Config::next);
}
ENGINE_REFLECT(Part, "Fuzz.Part") {
    r.Field("flag", &Part::flag).Field("count", &Part::count).Field("v2", &Part::v2).Field("v3", &Part::v3).Field("q", &Part::q)
        .Field("text", &Part::text).Field("entry", &Part::entry).Field("link", &Part::link).Field("other", &Part::other).Field("config", &Part::config);
}

namespace fs = std::filesystem;

fs::path Folder() { return fs::temp_directory_path() / ("quorrin-fuzz-" + std::to_string(getpid())); }

// libFuzzer ends its workers with exit(): the folder goes with them.
void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}

// Writes without exceptions: libFuzzer's alarm interrupts system calls (EINTR), and a throwing
// file copy would end the worker instead of the one input.
void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

fs::path Root() {
    static const fs::path root = [] {
        RegisterCoreTypes();
        RegisterReflected<Mode, Entry, Config, Part>();
        auto dir = Folder() / "content";
        std::error_code ec;
        fs::create_directories(dir / "scenes", ec);
        std::atexit(RemoveFolder);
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
    FuzzAssets::WriteFile(root / "Input.json", data, size);
    FuzzAssets::WriteFile(root / "scenes" / "Input.json", data, size);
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
