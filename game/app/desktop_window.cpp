/*
 * Pauses the game while its window lacks the focus and carries the window's placement from one run
 * to the next. An Update handler feeds the backend's focus into FocusPause each frame, and a quit
 * handler saves the placement. Load and Apply are the way back, and must run before the window
 * opens, since they only fill its options.
 */
#include "game/app/desktop_window.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/runtime_options.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"

namespace Oskerra::Quorrin::AppCore {

// Only a change of focus acts. Without the _paused test the second unfocused frame would store the
// 0 set by the first, and the old speed would be lost.
void FocusPause::Follow(bool focused) {
    if (!focused && !_paused) {
        _scale = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0);
        _paused = true;
    } else if (focused && _paused) {
        // With 1.5 remembered, a scale still at 0 goes back to 1.5, but a 2 set by other code
        // during the pause stays 2.
        if (Engine::Time::TimeScale() == 0) Engine::Time::SetTimeScale(_scale);
        _paused = false;
    }
}

namespace WindowSettings {

namespace {
// Compared with the whole first line. A change to the layout of the numbers needs a new text here,
// so that older files are ignored rather than misread.
constexpr const char* kHeader = "window-placement 1";
// Beyond this a stored size is a broken file rather than a window.
constexpr int kMaxSide = 16384;
constexpr int kMinSide = 64;
}  // namespace

std::string FileIn(const std::string& dataDirectory) { return dataDirectory + "/window.txt"; }

std::optional<Engine::WindowPlacement> Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string header;
    if (!std::getline(in, header) || header != kHeader) return std::nullopt;
    Engine::WindowPlacement p;
    int fullscreen = 0;
    if (!(in >> p.x >> p.y >> p.width >> p.height >> fullscreen)) return std::nullopt;
    // Both bounds are inclusive: sides of 64 and 16384 are accepted, 63 and 16385 are not.
    if (p.width < kMinSide || p.height < kMinSide || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
    if (fullscreen != 0 && fullscreen != 1) return std::nullopt;
    p.fullscreen = fullscreen == 1;
    return p;
}

bool Save(const std::string& file, const Engine::WindowPlacement& p) {
    std::error_code ec;
    const std::filesystem::path path(file);
    // A failure here is not tested, because opening the temporary file then fails too and Save
    // returns false.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string temporary = file + ".tmp";
    {
        // The block closes the stream before the rename, which some platforms refuse for an open
        // file.
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeader << '\n' << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height << ' ' << (p.fullscreen ? 1 : 0) << '\n';
        // Buffered output can fail late; flushing first lets the test below see it while the old
        // file is still in place.
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

void Apply(const Engine::WindowPlacement& p, Engine::WindowOptions& options) {
    options.width = p.width;
    options.height = p.height;
    options.x = p.x;
    options.y = p.y;
    options.fullscreen = p.fullscreen;
}

}  // namespace WindowSettings

void FollowWindowFocus(Engine::Runtime& runtime) {
    // Shared with the handler, which goes on using this state after the function has returned.
    auto pause = std::make_shared<FocusPause>();
    Engine::Platform& platform = runtime.Service<Engine::Platform>();
    runtime.Loop().AddHandler(Engine::FramePhase::Update, [pause, &platform] { pause->Follow(platform.Backend().HasFocus()); });
}

void KeepWindowPlacement(Engine::Runtime& runtime, const std::string& placementFile) {
    Engine::Platform& platform = runtime.Service<Engine::Platform>();
    runtime.Loop().AddQuitHandler([&platform, placementFile] {
        Engine::WindowBackend* window = platform.GetWindow();
        // Without a device window nothing is written, and a file from an earlier run stays as it
        // is.
        if (!window) return;
        if (!WindowSettings::Save(placementFile, window->Placement()))
            Engine::Log::Warning("The window's placement could not be written to " + placementFile + ".");
    });
}

}  // namespace Oskerra::Quorrin::AppCore
