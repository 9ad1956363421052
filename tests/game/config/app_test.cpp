/*
 * Points the engine's content root at a throwaway folder while a test runs. The constructor
 * records the real root in realRoot before switching, since CopyRealContent copies from there. The
 * destructor switches the root away before it deletes the folder.
 */
#include "tests/game/config/app_test.h"

#include <fstream>
#include <random>

#include "engine/assets/content_root.h"
#include "engine/core/reflection.h"

namespace AppTesting {

namespace fs = std::filesystem;

AppTest::AppTest() {
    Engine::ContentRoot::Set("");
    realRoot = Engine::ContentRoot::Get();
    std::random_device rd;
    root = fs::temp_directory_path() / ("quorrin-app-" + std::to_string(rd())) / "content";
    fs::create_directories(root);
    Engine::ContentRoot::Set(root.string());
}

AppTest::~AppTest() {
    Engine::ContentRoot::Set("");
    std::error_code ec;
    // Deletes the randomly named parent, not just "content" inside it. The error_code overload
    // keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(root.parent_path(), ec);
}

void AppTest::WriteContent(const std::string& contentPath, const std::string& text) {
    const fs::path file = root / contentPath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void AppTest::CopyRealContent(const std::string& contentPath) {
    const fs::path file = root / contentPath;
    fs::create_directories(file.parent_path());
    fs::copy_file(realRoot / contentPath, file, fs::copy_options::overwrite_existing);
}

void AppTest::SetRef(Engine::Object& owner, const std::string& field, Engine::Object* value) {
    const Engine::ClassInfo* cls = Engine::ClassRegistry::Of(owner);
    if (!cls) throw Engine::InvalidOperationError("not a reflected class");
    for (const Engine::FieldInfo* f : cls->AllFields())
        if (f->name == field) {
            // setRef answers false when the object does not suit the field's type, which becomes
            // an error here so that a wrongly wired test stops at once.
            if (!f->type->setRef(f->access(&owner), value)) throw Engine::InvalidOperationError(field + " does not take that object");
            return;
        }
    throw Engine::KeyNotFoundError("no field " + field);
}

}  // namespace AppTesting
