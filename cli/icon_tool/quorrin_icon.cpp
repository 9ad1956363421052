// quorrin-icon OUT.png SIZE: writes the game's icon as a PNG with transparency (the build makes the
// icons the install puts beside the desktop entry).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/icon/icon.h"
#include "engine/core/errors.h"
#include "engine/render/image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorrin-icon OUT.png SIZE\n");
        return 2;
    }
    try {
        const Engine::IconPixels icon = Quorrin::Cli::DrawIcon(std::stoi(argv[2]));
        // The image type keeps rows bottom-up, as frames are read back.
        std::vector<std::uint8_t> rows(icon.rgba.size());
        const std::size_t stride = std::size_t(icon.width) * 4;
        for (int y = 0; y < icon.height; ++y)
            std::copy_n(&icon.rgba[std::size_t(icon.height - 1 - y) * stride], stride, &rows[std::size_t(y) * stride]);
        Engine::Render::Image(icon.width, icon.height, std::move(rows)).WritePng(argv[1], true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorrin-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
