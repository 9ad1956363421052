#include "engine/render/ui_batch.h"

#include <unordered_map>

namespace Engine::Render {
namespace {
struct State {
    std::vector<UiQuad> screen, world;
    std::unordered_map<TextureId, UiBatch::TextureData> textures;
    TextureId next = 1;
};
State& S() {
    static State s;
    return s;
}
std::size_t BytesPer(TextureFormat f) { return f == TextureFormat::Rgba8 ? 4 : 1; }
}  // namespace

TextureId UiBatch::CreateTexture(int w, int h, TextureFormat format, const std::uint8_t* pixels) {
    TextureId id = S().next++;
    UpdateTexture(id, w, h, format, pixels);
    return id;
}

void UiBatch::UpdateTexture(TextureId id, int w, int h, TextureFormat format, const std::uint8_t* pixels) {
    auto& t = S().textures[id];
    t.width = w;
    t.height = h;
    t.format = format;
    std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * BytesPer(format);
    t.pixels.assign(pixels, pixels + (pixels ? n : 0));
    if (!pixels) t.pixels.assign(n, 0);
    ++t.version;
}

void UiBatch::DestroyTexture(TextureId id) { S().textures.erase(id); }
void UiBatch::SubmitScreenQuad(const UiQuad& q) { S().screen.push_back(q); }
void UiBatch::SubmitWorldQuad(const UiQuad& q) { S().world.push_back(q); }
const std::vector<UiQuad>& UiBatch::ScreenQuads() { return S().screen; }
const std::vector<UiQuad>& UiBatch::WorldQuads() { return S().world; }
void UiBatch::Clear() {
    S().screen.clear();
    S().world.clear();
}
const UiBatch::TextureData* UiBatch::Texture(TextureId id) {
    auto it = S().textures.find(id);
    return it == S().textures.end() ? nullptr : &it->second;
}

}  // namespace Engine::Render
