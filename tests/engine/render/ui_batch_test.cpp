// The UI batch belongs to its runtime: quads and textures never reach the next one.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/main_loop.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_batch.h"

namespace {

using namespace Engine;
using Render::TextureFormat;

TEST(UiBatchTest, TwoRuntimesInSequenceShareNeitherQuadsNorTextures) {
    static const int owner = 0;  // stands for a process-wide owner such as a font
    const std::uint8_t pixels[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    Render::TextureId created = 0, owned = 0;
    {
        Runtime first;
        Render::UiBatch& batch = Render::UiBatch::Current();
        EXPECT_EQ(&batch, &first.Service<Render::UiBatch>());
        created = batch.CreateTexture(2, 1, TextureFormat::Rgba8, pixels);
        owned = batch.TextureFor(&owner, 2, 1, TextureFormat::Rgba8, pixels);
        EXPECT_EQ(batch.TextureFor(&owner, 2, 1, TextureFormat::Rgba8, pixels), owned);  // made once
        batch.SubmitScreenQuad({});
        batch.SubmitWorldQuad({});
        EXPECT_EQ(batch.TextureCount(), 2u);
        EXPECT_EQ(Sprite(created).PixelRect(), (Rect{0, 0, 2, 1}));
    }
    Runtime second;
    Render::UiBatch& batch = Render::UiBatch::Current();
    EXPECT_TRUE(batch.ScreenQuads().empty());
    EXPECT_TRUE(batch.WorldQuads().empty());
    EXPECT_EQ(batch.TextureCount(), 0u);
    EXPECT_EQ(batch.Texture(created), nullptr);
    EXPECT_EQ(Sprite(created).PixelRect(), Rect{});  // the first runtime's texture is unknown here
    // The owner's texture is made again, from the pixels it hands over now.
    const Render::TextureId again = batch.TextureFor(&owner, 1, 1, TextureFormat::Alpha8, pixels);
    const Render::UiBatch::TextureData* data = batch.Texture(again);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->format, TextureFormat::Alpha8);
    EXPECT_EQ(data->pixels, (std::vector<std::uint8_t>{10}));
    EXPECT_EQ(batch.TextureCount(), 1u);
}

TEST(UiBatchTest, DestroyingAnOwnedTextureLetsTheOwnerHaveANewOne) {
    Runtime runtime;
    static const int owner = 0;
    const std::uint8_t pixel = 7;
    Render::UiBatch& batch = Render::UiBatch::Current();
    const Render::TextureId first = batch.TextureFor(&owner, 1, 1, TextureFormat::Alpha8, &pixel);
    batch.DestroyTexture(first);
    const Render::TextureId second = batch.TextureFor(&owner, 1, 1, TextureFormat::Alpha8, &pixel);
    EXPECT_NE(second, first);  // ids are never reused within a batch
    EXPECT_NE(batch.Texture(second), nullptr);
}

}  // namespace
