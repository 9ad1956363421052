/*
 * Chooses between an icon font glyph and fallback text for the label on the same object. Creation
 * and SetIcon both go through Apply, which records the outcome and switches the plate to match.
 */
#include "game/screens/ui_icon.h"

#include "engine/assets/content_validators.h"
#include "engine/core/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text_label.h"
#include "game/screens/icon_font.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIIcon, "Oskerra.Quorrin.UI.UIIcon") { 
    r.Field("_icon", &UIIcon::_icon).Field("_fallback", &UIIcon::_fallback).Field("_fallbackPlate", &UIIcon::_fallbackPlate);
}

void UIIcon::WhenCreated() { Apply(); }

void UIIcon::SetIcon(const std::string& icon, const std::string& fallback) {
    _icon = icon;
    _fallback = fallback;
    Apply();
}

void UIIcon::Apply() {
    auto* label = GetComponent<Engine::TextLabel>();
    if (!label) {
        LogError("An icon needs a text label on its object.");
        return;
    }
    const auto codepoint = IconFont::Codepoint(_icon);
    // The font is fetched only for a known icon, so a non-null font also means that `codepoint`
    // holds a value.
    Engine::Font* font = codepoint ? IconFont::Get() : nullptr;
    _showsGlyph = font && font->HasGlyph(*codepoint);
    if (_showsGlyph) {
        label->SetFont(font);
        label->SetText(IconFont::Utf8(*codepoint));
    } else {
        // Removes the icon font that an earlier Apply may have set.
        label->SetFont(nullptr);
        label->SetText(_fallback);
    }
    if (Engine::SceneObject* plate = _fallbackPlate.Get()) plate->SetActive(!_showsGlyph);
}

// At run time an unknown icon silently shows the fallback; here it is reported as an error.
void UIIcon::Check(UIIcon& icon, Engine::ValidationContext& v) {
    if (!IconFont::Codepoint(icon._icon)) v.Error("unknown icon \"" + icon._icon + "\" (not in IconFont::Glyphs())");
    if (!icon.GetComponent<Engine::TextLabel>()) v.Error("an icon needs a text label on its object");
}

}  // namespace Oskerra::Quorrin::UI
