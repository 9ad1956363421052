/*
 * Describes the test classes to the reflection system and gives each test its own content folder.
 * The constructor registers the types before it points the content root at the new folder, so
 * tests can write files and load them at once. Write and Read work on raw bytes below that folder,
 * and the destructor resets the root before deleting the files.
 */
#include "tests/engine/assets/content_fixture.h"

#include <random>
#include <sstream>

using namespace Engine;

namespace AssetTest {

// Error messages list the members in this order, so reordering them changes expected texts.
ENGINE_ENUM(Kind) {
    ReflectEnum<Kind>({{"None", Kind::None},
                       {"Regular", Kind::Regular},
                       {"Fast", Kind::Fast},
                       {"Big", Kind::Big},
                       {"Boss", Kind::Boss}},
                      "Tests.Kind");
}

ENGINE_RECORD(Pair, "Tests.Pair") { r.Field("x", &Pair::x).Field("y", &Pair::y); }
ENGINE_RECORD(Row, "Tests.Row") { r.Field("health", &Row::health).Field("speed", &Row::speed).Field("tint", &Row::tint); }

ENGINE_REFLECT(Paint, "Tests.Paint") { r.Field("colour", &Paint::colour); }
// The order of the fields appears in the unknown-field message. createdSeenRange is left out, so
// content cannot set it.
ENGINE_REFLECT(Turret, "Tests.Turret") { r.Field("range", &Turret::range).Field("muzzle", &Turret::muzzle).Field("paint", &Turret::paint); }
ENGINE_REFLECT(Switcher, "Tests.Switcher") { r.Field("target", &Switcher::target).Field("show", &Switcher::show); }
ENGINE_REFLECT(Everything, "Tests.Everything") {
    r.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("ratio", &Everything::ratio)
        .Field("label", &Everything::label)
        .Field("kind", &Everything::kind)
        .Field("offset", &Everything::offset)
        .Field("spot", &Everything::spot)
        .Field("colour", &Everything::colour)
        .Field("interval", &Everything::interval)
        .Field("numbers", &Everything::numbers)
        .Field("rows", &Everything::rows)
        .Field("byKind", &Everything::byKind)
        .Field("observed", &Everything::observed)
        .Field("self", &Everything::self)
        .Field("turret", &Everything::turret)
        .Field("paint", &Everything::paint)
        .Field("otherTemplate", &Everything::otherTemplate);
}
ENGINE_REFLECT(Settings, "Tests.Settings") {
    r.Field("interval", &Settings::interval)
        .Field("levels", &Settings::levels)
        .Field("turretTemplate", &Settings::turretTemplate)
        .Field("next", &Settings::next)
        .Field("rows", &Settings::rows);
}
ENGINE_REFLECT(Panel, "Tests.Panel") { r.Base<Transform>().Field("size", &Panel::size); }

ContentTest::ContentTest() {
    RegisterReflected<Kind, Pair, Row, Paint, Turret, Switcher, Everything, Settings, Panel>();
    std::random_device rd;
    // The random suffix keeps test processes that run side by side out of each other's folders.
    _tmp = std::filesystem::temp_directory_path() / ("quorrin-assets-" + std::to_string(rd()));
    root = _tmp / "content";
    std::filesystem::create_directories(root);
    ContentRoot::Set(root.string());
}

ContentTest::~ContentTest() {
    ContentRoot::Set("");
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(_tmp, ec);
}

void ContentTest::Write(const std::string& path, const std::string& text) {
    auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line endings and invalid bytes exactly as given. The temporary stream
    // closes at the end of the statement, so the file is complete when Write returns.
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string.
std::string ContentTest::Read(const std::string& path) const {
    std::ifstream in(root / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace AssetTest
