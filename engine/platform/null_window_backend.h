#pragma once
// The headless window: nothing on screen, no events of its own. Input arrives only through
// Input::Inject* (tests, the console), the screen size and safe area are Screen's configured values
// (1080x1920 unless a test or the runtime's HeadlessScreen sets them), presenting never waits, and
// web addresses are recorded instead of opened.

#include <string>
#include <vector>

#include "engine/core/runtime_options.h"
#include "engine/platform/window_backend.h"

namespace Engine {

class NullWindowBackend final : public WindowBackend {
public:
    std::string_view Name() const override { return "null"; }
    void PumpEvents(MainLoop& loop) override {}
    void Present(int targetFrameRate) override { ++_presented; }
    int DrawableWidth() const override;
    int DrawableHeight() const override;
    Rect SafeArea() const override;
    bool IsFullscreen() const override { return _fullscreen; }
    void SetFullscreen(bool fullscreen) override { _fullscreen = fullscreen; }
    bool HasFocus() const override { return _focused; }
    /// At the origin, the screen's size.
    WindowPlacement Placement() const override;
    /// As a desktop window losing or getting back the keyboard (tests).
    void SetFocused(bool focused) { _focused = focused; }
    /// Records the address and reports success, as a device that opened it would.
    bool OpenUrl(const std::string& url) override;

    /// Makes Screen report this size and safe area from now on, as a device's screen would.
    void ShowScreen(const HeadlessScreen& screen);

    /// Frames presented since the backend was made.
    long long PresentedFrames() const { return _presented; }
    /// Every address asked for, in order.
    const std::vector<std::string>& OpenedUrls() const { return _urls; }

private:
    long long _presented = 0;
    bool _fullscreen = false;
    bool _focused = true;
    std::vector<std::string> _urls;
};

}  // namespace Engine
