#pragma once
// Fixture of the configuration and application tests: a temporary content folder (named "content")
// that a test fills with the files it needs, and a reflected-field setter for wiring behaviours the
// way content does.

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "tests/support/engine_test.h"

namespace AppTesting {

class AppTest : public Testing::EngineTest {
protected:
    AppTest();
    ~AppTest() override;

    /// Writes `text` to `contentPath` inside the temporary content folder.
    void WriteContent(const std::string& contentPath, const std::string& text);
    /// Copies a file of the repository's content folder into the temporary one.
    void CopyRealContent(const std::string& contentPath);
    /// Sets the serialized reference field `field` of `owner` (as a scene file would).
    static void SetRef(Engine::Object& owner, const std::string& field, Engine::Object* value);

    std::filesystem::path root;      ///< the temporary content folder
    std::filesystem::path realRoot;  ///< the repository's content folder
};

}  // namespace AppTesting
