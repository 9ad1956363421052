/*
 * Answers size, safe area and placement from Screen at each call, so a change made there shows at
 * once without any copy to keep in step.
 */
#include "engine/platform/null_window_backend.h"

#include "engine/core/log.h"
#include "engine/platform/input.h"

namespace Engine {

int NullWindowBackend::DrawableWidth() const { return Screen::Width(); }
int NullWindowBackend::DrawableHeight() const { return Screen::Height(); }
Rect NullWindowBackend::SafeArea() const { return Screen::SafeArea(); }
WindowPlacement NullWindowBackend::Placement() const { return {0, 0, Screen::Width(), Screen::Height(), _fullscreen}; }

void NullWindowBackend::ShowScreen(const HeadlessScreen& screen) {
    Screen::SetSize(screen.width, screen.height);
    // A screen without a safe area must clear the previous one, or the old rectangle would stay
    // with the new size.
    if (screen.safeArea) Screen::SetSafeArea(*screen.safeArea);
    else Screen::ResetSafeArea();
}

bool NullWindowBackend::OpenUrl(const std::string& url) {
    _urls.push_back(url);
    Log::Info("Headless: '" + url + "' is recorded, not opened.");
    return true;
}

}  // namespace Engine
