// Every field kind through JSON (files and free-standing text) and through Instantiate.
#include <gtest/gtest.h>

#include "engine/assets/json_text.h"
#include "tests/engine/assets/content_fixture.h"

using namespace Engine;

namespace AssetTest {
namespace {

// Takes one set of field kinds down two paths: from a template file through the database into a
// clone, and from values to JSON text and back. The template tests share one authored JSON text
// and one checking function, so template and clone are held to the same values. The text tests
// work on records and objects directly, and compare either the exact text or the values read back
// from it.
class FieldKindsTest : public ContentTest {};

// Paths after "#" start at the template's root, even inside a child: Head's own component writes
// "#Head/Muzzle", and a bare "#" is the root itself. The first component points at Head, which
// appears further down, so references can be resolved only once the whole tree exists. Colours
// come in both notations, and the second row leaves out speed and tint.
const char* const kEverything = R"({
  "name": "Bot",
  "components": [
    {"type": "Tests.Everything", "fields": {
      "flag": true, "count": -42, "ratio": 0.25, "label": "bot \"one\"", "kind": "Fast",
      "offset": [1.5, -2], "spot": [1, 2, 3], "colour": "#FF800040",
      "interval": [2, 5], "numbers": [3, 1, 2],
      "rows": [{"health": 10, "speed": 1.5, "tint": [0, 0.5, 1, 1]}, {"health": 20}],
      "byKind": {"Regular": "#FF0000FF", "Boss": [0, 0, 1, 0.5]},
      "observed": 7,
      "self": "#", "turret": "#Head", "paint": "asset:paints/Red.json", "otherTemplate": "asset:templates/Head.json"}},
    {"type": "Turret", "fields": {"range": 3, "muzzle": "#Head/Muzzle"}}
  ],
  "children": [{"name": "Head", "components": [{"type": "Tests.Turret", "fields": {"muzzle": "#Head/Muzzle"}}],
                "children": [{"name": "Muzzle", "position": [0, 1, 2]}]}]
})";

// Covers only plain values. References differ between a template and its clone, so the caller
// checks those. A failed ASSERT in here leaves this function only, and the calling test goes on.
void ExpectAuthoredValues(const Everything& e) {
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, -42);
    EXPECT_FLOAT_EQ(e.ratio, 0.25f);
    EXPECT_EQ(e.label, "bot \"one\"");
    EXPECT_EQ(e.kind, Kind::Fast);
    EXPECT_EQ(e.offset, (Vec2{1.5f, -2}));
    EXPECT_EQ(e.spot, (Vec3{1, 2, 3}));
    // Compared as text because 0x80 is 128/255, which has no exact float to write down here.
    EXPECT_EQ(e.colour.ToHex(), "#FF800040");
    EXPECT_EQ(e.interval, (Pair{2, 5}));
    EXPECT_EQ(e.numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(e.rows.size(), 2u);
    EXPECT_EQ(e.rows[0].health, 10);
    EXPECT_FLOAT_EQ(e.rows[0].speed, 1.5f);
    EXPECT_EQ(e.rows[0].tint.value, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(e.rows[1].health, 20);
    EXPECT_FLOAT_EQ(e.rows[1].speed, 0);  // absent fields keep their defaults
    ASSERT_EQ(e.byKind.size(), 2u);
    EXPECT_EQ(e.byKind.at(Kind::Regular), Color::Red());
    EXPECT_EQ(e.byKind.at(Kind::Boss), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(e.observed.value, 7);
}

TEST_F(FieldKindsTest, TemplateFieldsLoadAndSurviveInstantiateWithReferencesRemapped) {
    // Both referenced files must exist before the template is loaded, since loading it resolves
    // its "asset:" paths.
    Write("paints/Red.json", R"({"type": "Tests.Paint", "fields": {"colour": "#FF0000FF"}})");
    Write("templates/Head.json", R"({"name": "Other"})");
    Write("templates/Bot.json", kEverything);

    SceneObject& tmpl = Db().LoadTemplate("templates/Bot.json");
    auto* e = tmpl.GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    ExpectAuthoredValues(*e);
    SceneObject& head = tmpl.GetTransform().Find("Head")->GetSceneObject();
    EXPECT_EQ(e->self.Get(), &tmpl);
    // The field holds a Turret, so "#Head" gives that component of the named object, not the
    // object.
    EXPECT_EQ(e->turret.Get(), head.GetComponent<Turret>());
    EXPECT_EQ(e->paint.Get(), &Db().Load<Paint>("paints/Red.json"));
    EXPECT_EQ(e->otherTemplate.Get(), &Db().LoadTemplate("templates/Head.json"));
    // A short class name works when it is unambiguous.
    EXPECT_FLOAT_EQ(tmpl.GetComponent<Turret>()->range, 3);

    SceneObject* clone = World().Instantiate(&tmpl);
    auto* c = clone->GetComponent<Everything>();
    ASSERT_NE(c, e);
    ExpectAuthoredValues(*c);
    EXPECT_EQ(c->self.Get(), clone);
    // A clone that kept the template's pointers would still hold valid objects, only of the wrong
    // tree, so identity is compared against objects found from the clone's own root.
    EXPECT_EQ(c->turret.Get(), clone->GetTransform().Find("Head")->GetSceneObject().GetComponent<Turret>());
    EXPECT_EQ(c->turret->muzzle.Get(), clone->GetTransform().Find("Head/Muzzle"));
    EXPECT_EQ(c->turret->muzzle->LocalPosition(), (Vec3{0, 1, 2}));
    // Assets are shared, never cloned.
    EXPECT_EQ(c->paint.Get(), e->paint.Get());
    // This one is a scene object too, but it lies outside the cloned tree, so it is not remapped.
    EXPECT_EQ(c->otherTemplate.Get(), e->otherTemplate.Get());
}

TEST_F(FieldKindsTest, EnumerationsReadByNameOrNumber) {
    const struct {
        const char* json;
        Kind expected;
    } cases[] = {{R"("Boss")", Kind::Boss}, {"3", Kind::Boss}, {"-1", Kind::None}, {R"("Regular")", Kind::Regular}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(FromJsonText<Kind>(c.json), c.expected);
    }
    EXPECT_EQ(ToJsonText(Kind::Big), R"("Big")");
    // A number is accepted only if some enumerator has it: 3 and -1 do, 7 does not.
    EXPECT_THROW(FromJsonText<Kind>("7"), ParseError);
    EXPECT_THROW(FromJsonText<Kind>(R"("Huge")"), ParseError);
}

TEST_F(FieldKindsTest, RecordTextRoundTripsEveryValue) {
    Row row;
    row.health = 12;
    row.speed = 0.1f;
    // 0.3 * 255 is 76.5, which falls between two 8-bit steps, so this colour has to be written as
    // an array to survive the round trip.
    row.tint.value = {0.3f, 0.5f, 0.7f, 1};
    const std::string text = ToJsonText(row);
    EXPECT_EQ(text, R"({"health":12,"speed":0.1,"tint":[0.3,0.5,0.7,1.0]})");
    Row back = FromJsonText<Row>(text);
    EXPECT_EQ(back.health, 12);
    // Exact equality on purpose: the short text "0.1" must read back as the very same float.
    EXPECT_EQ(back.speed, 0.1f);
    EXPECT_EQ(back.tint.value, row.tint.value);

    // Colours that are exact in 8 bits are written as hexadecimal.
    EXPECT_EQ(ToJsonText(Color{1, 0, 0, 1}), R"("#FF0000FF")");
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, that is 33, 66 and 99 in hexadecimal.
    EXPECT_EQ(ToJsonText(Color{0.2f, 0.4f, 0.6f, 1}), R"("#336699FF")");
    std::map<Kind, int> byKind{{Kind::Fast, 2}, {Kind::Boss, 9}};
    // Keys are written by name but follow the map's order, which is that of the enumeration's
    // values.
    EXPECT_EQ(ToJsonText(byKind), R"({"Fast":2,"Boss":9})");
    EXPECT_EQ(FromJsonText<decltype(byKind)>(ToJsonText(byKind)), byKind);
}

TEST_F(FieldKindsTest, ObjectFieldsTextRoundTripsThroughAnotherObject) {
    Write("paints/Blue.json", R"({"type": "Tests.Paint", "fields": {"colour": "#0000FFFF"}})");
    Settings a;
    a.interval = {1, 4};
    a.rows = {Row{5, 2.5f, {}}};
    const std::string text = FieldsToJsonText(a);
    Settings b;
    FieldsFromJsonText(b, text);
    EXPECT_EQ(b.interval, (Pair{1, 4}));
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(b.rows[0].health, 5);
    // Writing the second object again also compares the fields not checked one by one above.
    EXPECT_EQ(FieldsToJsonText(b), text);

    Everything withAsset;
    withAsset.paint = &Db().Load<Paint>("paints/Blue.json");
    Everything back;
    // The pointer passes through text and has to come back as the same loaded object, not as a
    // second copy of the asset.
    FieldsFromJsonText(back, FieldsToJsonText(withAsset));
    EXPECT_EQ(back.paint.Get(), withAsset.paint.Get());
}

TEST_F(FieldKindsTest, MalformedOrMistypedTextIsAParseError) {
    // A message starts with the path of the offending value inside the text. The last case fails
    // at the top level and so has no path; it also shows that a record may be given as an array of
    // its fields in order, provided the count matches.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"health": "ten"})", "/health: expected an integer, got a string"},
        {R"({"health": 1, "armour": 2})", "/armour: unknown field \"armour\" of Tests.Row (fields: health, speed, tint)"},
        {R"({"health": 99999999999})", "/health: integer 99999999999 out of range"},
        {R"({"tint": [1, 2]})", "/tint: expected a colour (\"#RRGGBBAA\" or [r, g, b, a]), got an array"},
        {R"([1, 2])", "expected 3 values (health, speed, tint), got 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            FromJsonText<Row>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ParseError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(FromJsonText<Row>("{nope"), ParseError);
    Row keep{3, 1, {}};
    // Failure must leave the caller's value alone: health is still 3 afterwards.
    EXPECT_FALSE(TryFromJsonText<Row>("", keep));
    EXPECT_EQ(keep.health, 3);
}

}  // namespace
}  // namespace AssetTest
