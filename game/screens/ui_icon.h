#pragma once
// An icon drawn by the text label on the same object: the named glyph of the icon font when it is
// installed, the fallback letters in the label's own font otherwise. An optional fallback plate (an
// object drawing the old lettered look, such as a coloured square with "$") is shown only while the
// fallback is. Applied when the object is created; a later SetIcon switches it.

#include <string>

#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"

namespace Engine {
class SceneObject;
class TextLabel;
class ValidationContext;
}  // namespace Engine

namespace Oskerra::Quorrin::UI {

class UIIcon : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIIcon)
public:
    const std::string& Icon() const { return _icon; }
    const std::string& Fallback() const { return _fallback; }
    /// Shows another icon of the font (or its fallback letters).
    void SetIcon(const std::string& icon, const std::string& fallback);
    /// True when the label shows the icon font's glyph rather than the fallback.
    bool ShowsGlyph() const { return _showsGlyph; }

    /// Content check: the icon names one of IconFont::Glyphs() and the object has a text label.
    static void Check(UIIcon& icon, Engine::ValidationContext& v);

protected:
    void WhenCreated() override;

private:
    void Apply();

    std::string _icon;
    std::string _fallback;
    Engine::Handle<Engine::SceneObject> _fallbackPlate;
    bool _showsGlyph = false;
};

}  // namespace Oskerra::Quorrin::UI
