/*
 * Stores a runtime's UI quads and textures. Ids come from a counter and key the texture map, while
 * a second map ties an owner to the id made for it.
 */
#include "engine/render/ui_batch.h"

#include "engine/core/main_loop.h"

namespace Engine::Render {
namespace {
std::size_t BytesPer(TextureFormat f) { return f == TextureFormat::Rgba8 ? 4 : 1; }
}  // namespace

UiBatch::UiBatch(Runtime&) {}

UiBatch& UiBatch::Current() { return Runtime::Current().Service<UiBatch>(); }

TextureId UiBatch::CreateTexture(int w, int h, TextureFormat format, const std::uint8_t* pixels) {
    TextureId id = _next++;
    UpdateTexture(id, w, h, format, pixels);
    return id;
}

void UiBatch::UpdateTexture(TextureId id, int w, int h, TextureFormat format, const std::uint8_t* pixels) {
    auto& t = _textures[id];
    t.width = w;
    t.height = h;
    t.format = format;
    std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * BytesPer(format);
    t.pixels.assign(pixels, pixels + (pixels ? n : 0));
    // For null pixels the assign above left the buffer empty; it now gets n zero bytes, 64 for a 4
    // x 4 Rgba8 texture.
    if (!pixels) t.pixels.assign(n, 0);
    ++t.version;
}

void UiBatch::DestroyTexture(TextureId id) {
    _textures.erase(id);
    // Forgetting the owner as well makes its next TextureFor create a new texture instead of
    // returning the dead id.
    std::erase_if(_owned, [id](const auto& entry) { return entry.second == id; });
}

TextureId UiBatch::TextureFor(const void* owner, int width, int height, TextureFormat format, const std::uint8_t* pixels) {
    auto it = _owned.find(owner);
    // A known owner gets its id back; the size, format and pixels passed are ignored.
    if (it != _owned.end()) return it->second;
    const TextureId id = CreateTexture(width, height, format, pixels);
    _owned.emplace(owner, id);
    return id;
}

void UiBatch::Clear() {
    _screen.clear();
    _world.clear();
}

const UiBatch::TextureData* UiBatch::Texture(TextureId id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : &it->second;
}

}  // namespace Engine::Render
