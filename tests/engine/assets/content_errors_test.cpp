// A table of broken files with the one error each gives: file, JSON pointer, what is wrong.
#include <gtest/gtest.h>

#include "tests/engine/assets/content_fixture.h"

using namespace Engine;

namespace AssetTest {
namespace {

class ContentErrorsTest : public ContentTest {};

// The error is the complete text of what(): the file under "content/", then a JSON pointer if the
// fault has a place in the parsed document, then the detail. Any change to the wording of a
// message must be made here as well.
struct BrokenCase {
    const char* file;
    const char* text;  ///< nullptr: the file is absent
    const char* error;
};

// Indices in pointers start at 0, so /components/2 is the third component. Line and column start
// at 1, and a column counts characters, not bytes: in Latin1.json the two-byte é before the stray
// 0xE9 takes one column, which gives 17 rather than 18. In DeepRow.json the tint "red" stands
// first in the text, yet the expected error is the one for speed. Range.json uses 2147483648, one
// more than a 32-bit int can hold.
const BrokenCase kCases[] = {
    {"templates/Missing.json", nullptr, "content/templates/Missing.json: no such file"},
    {"templates/Malformed.json", R"({"name": "Bot",)",
     "content/templates/Malformed.json: malformed JSON: parse error at line 1, column 16: syntax error while parsing object key - unexpected end of input; expected string literal"},
    {"templates/List.json", "[1, 2]", "content/templates/List.json: expected a JSON object at the top level, got an array"},
    {"templates/UnknownType.json", R"({"components": [{"type": "Tests.Turret"}, {"type": "Game.Laser"}]})",
     "content/templates/UnknownType.json: /components/1/type: unknown component type \"Game.Laser\""},
    {"templates/NotComponent.json", R"({"components": [{"type": "Tests.Paint"}]})",
     "content/templates/NotComponent.json: /components/0/type: Tests.Paint is not a component class that content can create"},
    {"templates/UnknownField.json", R"({"components": [{"type": "Tests.Turret", "fields": {"rnage": 2}}]})",
     "content/templates/UnknownField.json: /components/0/fields/rnage: unknown field \"rnage\" of Tests.Turret (fields: range, muzzle, paint)"},
    {"templates/UnknownKey.json", R"({"children": [{"name": "A", "postion": [0, 0, 0]}]})",
     "content/templates/UnknownKey.json: /children/0/postion: unknown key \"postion\" of a scene object (keys: name, active, layer, position, rotation, scale, components, children)"},
    {"templates/WrongKind.json", R"({"components": [{"type": "Tests.Turret", "fields": {"range": "far"}}]})",
     "content/templates/WrongKind.json: /components/0/fields/range: expected a number, got a string"},
    {"templates/WrongVector.json", R"({"position": [1, "x", 3]})", "content/templates/WrongVector.json: /position/1: expected a number, got a string"},
    {"templates/BadEnum.json", R"({"components": [{"type": "Tests.Everything", "fields": {"kind": "Huge"}}]})",
     "content/templates/BadEnum.json: /components/0/fields/kind: \"Huge\" is not a member of Tests.Kind (members: None, Regular, Fast, Big, Boss)"},
    {"templates/BadMapKey.json", R"({"components": [{"type": "Tests.Everything", "fields": {"byKind": {"Small": "#FFFFFFFF"}}}]})",
     "content/templates/BadMapKey.json: /components/0/fields/byKind/Small: \"Small\" is not a member of Tests.Kind (members: None, Regular, Fast, Big, Boss)"},
    {"templates/BadColour.json", R"({"components": [{"type": "Tests.Everything", "fields": {"colour": "#GG0000"}}]})",
     "content/templates/BadColour.json: /components/0/fields/colour: \"#GG0000\" is not a colour (\"#RRGGBBAA\")"},
    {"templates/bots/Fast.json", R"({"children": [{"name": "Turret"}], "components": [{"type": "Tests.Turret"}, {"type": "Tests.Turret"},
        {"type": "Tests.Turret", "fields": {"muzzle": "#Turret/Muzzle"}}]})",
     "content/templates/bots/Fast.json: /components/2/fields/muzzle: no object \"Turret/Muzzle\""},
    {"templates/WrongTarget.json", R"({"children": [{"name": "Empty"}], "components": [{"type": "Tests.Everything", "fields": {"turret": "#Empty"}}]})",
     "content/templates/WrongTarget.json: /components/0/fields/turret: object \"Empty\" has no Tests.Turret"},
    {"templates/MissingAsset.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints/Gone.json"}}]})",
     "content/templates/MissingAsset.json: /components/0/fields/paint: no asset \"paints/Gone.json\""},
    {"templates/WrongAsset.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:templates/List2.json"}}]})",
     "content/templates/WrongAsset.json: /components/0/fields/paint: asset \"templates/List2.json\" holds no Tests.Paint"},
    {"templates/NotARef.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "paints/Red.json"}}]})",
     "content/templates/NotARef.json: /components/0/fields/paint: \"paints/Red.json\" is not a reference (write \"asset:<path>\", \"#<path>\" or null)"},
    {"templates/Escape.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:../secret.json"}}]})",
     "content/templates/Escape.json: /components/0/fields/paint: no asset \"../secret.json\""},
    {"templates/TwoTransforms.json", R"({"components": [{"type": "Engine.Transform"}, {"type": "Tests.Panel"}]})",
     "content/templates/TwoTransforms.json: /components/1/type: an object has one transform: Tests.Panel must be its only transform entry"},
    {"configs/UnknownClass.json", R"({"type": "Game.NoSuchConfig"})", "content/configs/UnknownClass.json: /type: unknown asset type \"Game.NoSuchConfig\""},
    {"configs/Component.json", R"({"type": "Tests.Turret"})",
     "content/configs/Component.json: /type: Tests.Turret is a component: it belongs in a template's \"components\""},
    {"configs/Extra.json", R"({"type": "Tests.Paint", "colour": "#FFFFFFFF"})",
     "content/configs/Extra.json: /colour: unknown key \"colour\" of a configuration asset (keys: type, fields)"},
    {"configs/DeepRow.json", R"({"type": "Tests.Settings", "fields": {"rows": [{"health": 1}, {"tint": "red", "speed": true}]}})",
     "content/configs/DeepRow.json: /fields/rows/1/speed: expected a number, got a boolean"},
    {"configs/Range.json", R"({"type": "Tests.Settings", "fields": {"interval": [1, 2147483648]}})",
     "content/configs/Range.json: /fields/interval/1: integer 2147483648 out of range"},
    {"configs/Huge.json", R"({"type": "Tests.Settings", "fields": {"rows": [{"speed": 1e300}]}})",
     "content/configs/Huge.json: /fields/rows/0/speed: number out of range"},
    {"scenes/Level.json", R"({"objects": []})", "content/scenes/Level.json: is a scene: scenes are loaded by name (World::LoadScene)"},
    // The bytes themselves: said before the JSON parser would report a symptom at line 1, column 1.
    {"templates/Empty.json", "", "content/templates/Empty.json: the file is empty"},
    {"templates/Blank.json", " \r\n\t\n", "content/templates/Blank.json: the file is empty"},
    {"templates/Utf16.json", "\xFF\xFE{", "content/templates/Utf16.json: the file is UTF-16 text (it starts with a UTF-16 byte-order mark); save it as UTF-8"},
    {"templates/Latin1.json", "{\n  \"name\": \"Caf\xC3\xA9 \xE9t\xE9\"}",
     "content/templates/Latin1.json: line 2, column 17: byte 0xE9 is not UTF-8 text; save the file as UTF-8"},
    {"templates/Cut.json", "{\"name\": \"\xE2\x82\"}", "content/templates/Cut.json: line 1, column 11: byte 0xE2 is not UTF-8 text; save the file as UTF-8"},
    {"templates/Overlong.json", "{\"name\": \"\xC0\xAF\"}",
     "content/templates/Overlong.json: line 1, column 11: byte 0xC0 is not UTF-8 text; save the file as UTF-8"},
};

// Loads each case through the same database and compares the whole message, so a second error or a
// missing pointer would show up as a difference. The cases share one content folder, so their file
// names must be unique.
TEST_F(ContentErrorsTest, EachBrokenFileGivesOneErrorNamingFileAndPointer) {
    // A valid template without a Paint. The WrongAsset.json case refers to it, and its error is
    // about the type only because this file exists and loads.
    Write("templates/List2.json", R"({"name": "NoPaintHere"})");
    // The files are all written before the first load, so a case may refer to the file of another.
    // A null text writes nothing, whereas the empty string of Empty.json creates a file of zero
    // bytes; the two give different errors.
    for (const auto& c : kCases)
        if (c.text) Write(c.file, c.text);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        // Only ContentError is caught. Another exception type would leave the loop and end the
        // test, with the remaining cases unchecked.
        try {
            Db().Load(c.file);
            // Reached only when Load returns normally. Without it, a broken file that loads would
            // pass unnoticed; being non-fatal, it lets the loop go on to the next case.
            ADD_FAILURE() << "loaded without error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // A failed load must not leave an entry behind, or a later request could be given an
        // object that was never completed.
        EXPECT_FALSE(Db().IsLoaded(c.file));
    }
    // Nothing half-built stays behind, and the runtime is untouched.
    EXPECT_EQ(World().ActiveScene().Roots().size(), 0u);
}

// The three bytes EF BB BF at the start must be skipped, not handed on as content. The name mixes
// a two-byte and a four-byte sequence and has to come back byte for byte.
TEST_F(ContentErrorsTest, AUtf8ByteOrderMarkAndMultibyteTextLoad) {
    Write("templates/Bom.json", "\xEF\xBB\xBF{\"name\": \"Caf\xC3\xA9 \xF0\x9F\x9A\x80\"}");
    EXPECT_EQ(Db().LoadTemplate("templates/Bom.json").Name(), "Caf\xC3\xA9 \xF0\x9F\x9A\x80");
}

// The load starts at User.json, but the exception carries the path of the referenced file and a
// pointer inside it, not /components/0/fields/paint of the file that asked.
TEST_F(ContentErrorsTest, AnErrorInAReferencedFileNamesThatFile) {
    Write("paints/Bad.json", R"({"type": "Tests.Paint", "fields": {"colour": 5}})");
    Write("templates/User.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints/Bad.json"}}]})");
    try {
        Db().Load("templates/User.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "content/paints/Bad.json");
        EXPECT_EQ(e.Pointer(), "/fields/colour");
    }
}

// TryLoad turns the exception into a log entry and a null result. The second half covers a file
// that loads without error but does not hold the requested type.
TEST_F(ContentErrorsTest, GameLoadsLogTheErrorAndGiveNull) {
    Write("templates/Bad.json", R"({"components": [{"type": "Nope"}]})");
    EXPECT_EQ(Db().TryLoad<SceneObject>("templates/Bad.json"), nullptr);
    EXPECT_EQ(Logged().Texts(LogLevel::Error), (std::vector<std::string>{"content/templates/Bad.json: /components/0/type: unknown component type \"Nope\""}));
    // An object without keys is a valid template, so the failure comes from asking it for a
    // Turret, not from parsing.
    Write("templates/Empty.json", "{}");
    EXPECT_EQ(Db().TryLoad<Turret>("templates/Empty.json"), nullptr);
    // The log still holds the first error, so only the newest entry is compared.
    EXPECT_EQ(Logged().Texts(LogLevel::Error).back(), "content/templates/Empty.json: is not a Tests.Turret");
}

// The text is well-formed JSON, 300 objects each inside the children array of the one before, so
// the depth is the only reason to refuse it. With a limit of 128 levels the loader must stop with
// a ContentError instead of using up the stack.
TEST_F(ContentErrorsTest, DeeplyNestedObjectsAreRefusedNotRecursedInto) {
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
    deep += "{}";
    // Each opening adds one brace and one bracket, so each closing must end the array first and
    // then the object.
    for (int i = 0; i < 300; ++i) deep += "]}";
    Write("templates/Deep.json", deep);
    try {
        Db().Load("templates/Deep.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // Only part of the detail is compared, which leaves the pointer to the exact level out of
        // the test.
        EXPECT_NE(e.Detail().find("nested deeper than 128 levels"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace AssetTest
