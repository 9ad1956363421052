// The picture components and their two systems: images and sprite renderers recoloured or
// re-sprited on registration and on every scheme change, missing entries, and a picture with
// neither target removing itself.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/presentation/cs_color_scheme_picture_color.h"
#include "game/presentation/cs_color_scheme_picture_sprite.h"
#include "tests/game/presentation/color_schemes_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Components::CColorSchemePictureColor;
using Components::CColorSchemePictureSprite;
using Configs::ColorSchemeChangeLogic;
using Configs::ColorSchemes;
using Tests::Presentation::kBlue;
using Tests::Presentation::kGreen;
using Tests::Presentation::kRed;
using Tests::Presentation::kWhite;

class ColorSchemePicturesTest : public Tests::Presentation::ColorSchemesTest {
protected:
    // With an interval of 1 each level moves on by one scheme: level 0 shows ColorScheme1, level 1
    // ColorScheme2 and level 2 ColorScheme3. The tests below rely on this mapping.
    ColorSchemePicturesTest() {
        config->ChangeLogic = ColorSchemeChangeLogic::ChangeWithLevelProgression;
        config->Interval = 1;
    }
    /// The managers, the colour-scheme manager and both picture systems, all initialised.
    void PlaceAll() {
        Place();
        Engine::SceneObject* systems = World().CreateObject("Systems");
        systems->AddComponent<Systems::CSColorSchemePictureColor>();
        systems->AddComponent<Systems::CSColorSchemePictureSprite>();
        Frames(1);
    }
    /// An object with the asked targets and a picture component of class C.
    template <class C>
    C* Picture(const std::string& name, bool image, bool renderer) {
        // The targets must be added before the picture. The component looks for them while it is
        // being added, and one that finds neither logs an error and removes itself.
        Engine::SceneObject* o = World().CreateObject(name);
        if (image) o->AddComponent<Engine::Image>();
        if (renderer) o->AddComponent<Engine::SpriteRenderer>();
        return o->AddComponent<C>();
    }
    // The level number is stored first because loading the level is what makes the scheme change,
    // and the scheme is chosen from that number.
    void GoToLevel(int level) {
        data->Level = level;
        LoadLevel();
    }
    // The fixture owns the sprites; the pictures get plain pointers to them.
    std::unique_ptr<Engine::Sprite> sprite1 = std::make_unique<Engine::Sprite>(1);
    std::unique_ptr<Engine::Sprite> sprite2 = std::make_unique<Engine::Sprite>(2);
};

TEST_F(ColorSchemePicturesTest, ColourPicturesTakeTheirSchemesColourOnImageAndRendererAlike) {
    PlaceAll();
    auto* both = Picture<CColorSchemePictureColor>("Both", true, true);
    // The colours are filled in after the component was added but before a frame runs. That is
    // early enough, because the first recolouring comes with the registration.
    both->SchemesColors = {{ColorSchemes::ColorScheme1, kRed}, {ColorSchemes::ColorScheme2, kGreen}, {ColorSchemes::ColorScheme3, kBlue}};
    auto* image = Picture<CColorSchemePictureColor>("Icon", true, false);
    // The same colours in a different order, so a picture that received another one's entry would
    // show the wrong colour.
    image->SchemesColors = {{ColorSchemes::ColorScheme1, kGreen}, {ColorSchemes::ColorScheme2, kBlue}, {ColorSchemes::ColorScheme3, kRed}};
    // The variant flags tell which targets were found, and they are already set when AddComponent
    // returns.
    EXPECT_TRUE(both->ImageVariant);
    EXPECT_TRUE(both->SpriteRendererVariant);
    EXPECT_TRUE(image->ImageVariant);
    EXPECT_FALSE(image->SpriteRendererVariant);
    Frames(2);  // registered at the end of the components' first frame
    EXPECT_EQ(both->TargetImage->GetColor(), kRed);
    EXPECT_EQ(both->TargetSpriteRenderer->GetColor(), kRed);
    EXPECT_EQ(image->TargetImage->GetColor(), kGreen);

    // Jumps from level 0 straight to level 2. The scheme follows from the level itself, so
    // ColorScheme2 does not have to be shown in between.
    GoToLevel(2);
    EXPECT_EQ(both->TargetImage->GetColor(), kBlue);
    EXPECT_EQ(both->TargetSpriteRenderer->GetColor(), kBlue);
    EXPECT_EQ(image->TargetImage->GetColor(), kRed);
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
}

// Sprite pictures follow the same path as colour pictures: the first sprite arrives with the
// registration and the next with the scheme change, on both targets.
TEST_F(ColorSchemePicturesTest, SpritePicturesTakeTheirSchemesSprite) {
    PlaceAll();
    auto* picture = Picture<CColorSchemePictureSprite>("Badge", true, true);
    picture->SchemesSprites = {{ColorSchemes::ColorScheme1, sprite1.get()}, {ColorSchemes::ColorScheme2, sprite2.get()}};
    Frames(2);
    EXPECT_EQ(picture->TargetImage->GetSprite(), sprite1.get());
    EXPECT_EQ(picture->TargetSpriteRenderer->GetSprite(), sprite1.get());
    GoToLevel(1);
    EXPECT_EQ(picture->TargetImage->GetSprite(), sprite2.get());
    EXPECT_EQ(picture->TargetSpriteRenderer->GetSprite(), sprite2.get());
}

// A scheme without entry leaves the picture as it is and is reported once per change.
TEST_F(ColorSchemePicturesTest, MissingEntriesLeaveThePictureUnchangedAndAreLoggedOnEachChange) {
    PlaceAll();
    auto* colour = Picture<CColorSchemePictureColor>("Tile", false, true);
    // Only the first scheme has an entry. It is applied on registration, which gives the later
    // changes a known look to leave alone.
    colour->SchemesColors = {{ColorSchemes::ColorScheme1, kRed}};
    auto* sprite = Picture<CColorSchemePictureSprite>("Flag", true, false);
    sprite->SchemesSprites = {{ColorSchemes::ColorScheme1, sprite1.get()}};
    Frames(2);
    GoToLevel(1);
    GoToLevel(2);
    // Two changes without an entry have passed, and both pictures still show what ColorScheme1
    // gave them.
    EXPECT_EQ(colour->TargetSpriteRenderer->GetColor(), kRed);
    EXPECT_EQ(sprite->TargetImage->GetSprite(), sprite1.get());
    // Two pictures and two changes give four errors. The exact list also fixes the order: the
    // colour system reports before the sprite system within each change.
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"[CSColorSchemePictureColor]: Tile doesn't have color entry for 'ColorScheme2' color scheme.",
                                        "[CSColorSchemePictureSprite]: Flag doesn't have sprite entry for 'ColorScheme2' color scheme.",
                                        "[CSColorSchemePictureColor]: Tile doesn't have color entry for 'ColorScheme3' color scheme.",
                                        "[CSColorSchemePictureSprite]: Flag doesn't have sprite entry for 'ColorScheme3' color scheme."}));
}

TEST_F(ColorSchemePicturesTest, APictureWithNeitherImageNorRendererLogsAndRemovesItself) {
    PlaceAll();
    // Handles are used instead of plain pointers because the components are destroyed during the
    // test. A handle then tests false, where a plain pointer would dangle.
    Engine::Handle<CColorSchemePictureColor> colour = Picture<CColorSchemePictureColor>("EmptyA", false, false);
    Engine::Handle<CColorSchemePictureSprite> sprite = Picture<CColorSchemePictureSprite>("EmptyB", false, false);
    // The errors are checked before any frame runs, so they must be logged while the component is
    // being added.
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"[CColorSchemePictureColor]: EmptyA doesn't contain either Image nor SpriteRenderer component!",
                                        "[CColorSchemePictureSprite]: EmptyB doesn't contain either Image nor SpriteRenderer component!"}));
    Frames(2);
    EXPECT_FALSE(colour);
    EXPECT_FALSE(sprite);
    // Scheme changes find nothing left to update or to report.
    GoToLevel(1);
    // Still the two errors from above: a removed picture must not be left registered, or the level
    // change would touch it or report it.
    EXPECT_EQ(Logged().Count(Engine::LogLevel::Error), 2);
}

// Disabling takes the picture out of the updates, and enabling it brings it up to date with the
// current scheme.
TEST_F(ColorSchemePicturesTest, ADisabledPictureStopsFollowingTheSchemeUntilEnabledAgain) {
    PlaceAll();
    auto* picture = Picture<CColorSchemePictureColor>("Panel", true, false);
    picture->SchemesColors = {{ColorSchemes::ColorScheme1, kRed}, {ColorSchemes::ColorScheme2, kGreen}, {ColorSchemes::ColorScheme3, kBlue}};
    Frames(2);
    picture->Disable();
    // A frame runs after Disable and after Enable, so that the change of registration has taken
    // effect before the colour is checked.
    Frames(1);
    GoToLevel(1);
    EXPECT_EQ(picture->TargetImage->GetColor(), kRed);
    picture->Enable();
    Frames(1);
    // The change to ColorScheme2 was missed while disabled. Enabling applies the current scheme
    // straight away instead of waiting for the next change.
    EXPECT_EQ(picture->TargetImage->GetColor(), kGreen);
    // A colour set from outside does not last: the next scheme change writes its own entry over
    // it.
    picture->TargetImage->SetColor(kWhite);
    GoToLevel(2);
    EXPECT_EQ(picture->TargetImage->GetColor(), kBlue);
}

}  // namespace
