// Loading and instantiating a template of 200 scene objects with 5 components each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/core/core_types.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"

using namespace Engine;

namespace BenchAssets {

// Measures how long a scene template takes to load from JSON and to clone into a world, separately
// and together. Reflection registers Stat and Part under the type names used in the JSON,
// MakeTemplate builds that text, and Folder writes it to a temporary content root that each
// benchmark loads from. Folder must be constructed before the first load, and as the first local
// it is destroyed after the database and runtime.
struct Stat {
    ENGINE_REFLECTED_RECORD(Stat)
    int level = 0;
    float value = 0;
};

class Part : public Behaviour {
    ENGINE_REFLECTED(Part)
public:
    float speed = 0;
    int hp = 0;
    std::string tag;
    Vec3 offset;
    Color tint;
    std::vector<Stat> stats;
    Handle<Transform> link;
};

ENGINE_RECORD(Stat, "Bench.Stat") { r.Field("level", &Stat::level).Field("value", &Stat::value); }
ENGINE_REFLECT(Part, "Bench.Part") {
    r.Field("speed", &Part::speed).Field("hp", &Part::hp).Field("tag", &Part::tag).Field("offset", &Part::offset)
        .Field("tint", &Part::tint).Field("stats", &Part::stats).Field("link", &Part::link);
}

// 1 root + 199 objects in a tree 10 wide; each object has 5 components linking to a sibling path.
std::string MakeTemplate() {
    // Built once and pasted into every object, so all 1,000 components carry identical fields and
    // the same link path.
    std::string components = R"("components": [)";
    for (int c = 0; c < 5; ++c)
        components += std::string(c ? "," : "") + R"({"type": "Bench.Part", "fields": {"speed": 1.5, "hp": 100, "tag": "part", "offset": [1, 2, 3],
            "tint": "#FF8000FF", "stats": [{"level": 1, "value": 2.5}, {"level": 2, "value": 5}], "link": "#G0/C0"}})";
    components += "]";
    std::string out = R"({"name": "Root", )" + components + R"(, "children": [)";
    int made = 1;
    for (int g = 0; g < 20 && made < 200; ++g) {
        out += std::string(g ? "," : "") + R"({"name": "G)" + std::to_string(g) + R"(", "position": [1, 0, 0], )" + components + R"(, "children": [)";
        ++made;
        // Both loops stop at 200: the root and G0 to G18 with nine children each make 191, then
        // G19 brings 192 and gets only C0 to C7.
        for (int c = 0; c < 9 && made < 200; ++c, ++made)
            out += std::string(c ? "," : "") + R"({"name": "C)" + std::to_string(c) + R"(", )" + components + "}";
        out += "]}";
    }
    return out + "]}";
}

struct Folder {
    Folder() {
        RegisterCoreTypes();
        RegisterReflected<Stat, Part>();
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("quorrin-bench-" + std::to_string(rd())) / "content";
        std::filesystem::create_directories(dir / "templates");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir / "templates" / "Big.json") << MakeTemplate();
        ContentRoot::Set(dir.string());
    }
    ~Folder() {
        ContentRoot::Set("");
        std::error_code ec;
        // The parent is the randomly named directory, so nothing is left behind; the error code
        // overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir.parent_path(), ec);
    }
    std::filesystem::path dir;
};

void BM_LoadTemplate(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        // A new database each iteration makes every load start cold; its construction and
        // destruction are timed too.
        AssetDatabase db;
        benchmark::DoNotOptimize(&db.LoadTemplate("templates/Big.json"));
    }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    Folder folder;
    Runtime runtime;
    AssetDatabase db;
    SceneObject& tmpl = db.LoadTemplate("templates/Big.json");
    for (auto _ : state) {
        SceneObject* clone = runtime.GetWorld().Instantiate(&tmpl);
        // Destroying the clone is kept out of the figure, yet done each iteration so the world
        // does not grow.
        state.PauseTiming();
        runtime.GetWorld().DestroyImmediate(clone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

// Unlike the benchmark above, destruction is timed here, so the result is not simply load plus
// instantiate.
void BM_LoadAndInstantiate(benchmark::State& state) {
    Folder folder;
    Runtime runtime;
    for (auto _ : state) {
        AssetDatabase db;
        SceneObject* clone = runtime.GetWorld().Instantiate(&db.LoadTemplate("templates/Big.json"));
        runtime.GetWorld().DestroyImmediate(clone);
    }
}
BENCHMARK(BM_LoadAndInstantiate)->Unit(benchmark::kMillisecond);

}  // namespace BenchAssets
