/*
 * Edits one line of text held as UTF-8. A click sets the focus flag and selects the object in the
 * event system; from then on the per-frame update filters typed characters, appends them and
 * passes the result to SetText, which stores it, refreshes the label and placeholder, and fires
 * the change signal. Return, Escape, losing the selection and being disabled all end the edit
 * through DeactivateInputField, so the end signal has a single source.
 */
#include "engine/ui/input_field.h"

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/text_label.h"

namespace Engine {

ENGINE_ENUM(InputContentType) {
    ReflectEnum<InputContentType>({{"Standard", InputContentType::Standard},
                                   {"IntegerNumber", InputContentType::IntegerNumber},
                                   {"DecimalNumber", InputContentType::DecimalNumber}},
                                  "Engine.UI.InputContentType");
}

ENGINE_REFLECT(InputField, "Engine.UI.InputField") {
    r.Base<Selectable>()
        .Field("text", &InputField::_text)
        .Field("textComponent", &InputField::_textComponent)
        .Field("placeholder", &InputField::_placeholder)
        .Field("characterLimit", &InputField::_characterLimit)
        .Field("contentType", &InputField::_contentType);
}

namespace {
// Encodes one code point in one to four bytes. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80
// | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& s, std::uint32_t cp) {
    if (cp < 0x80) s += static_cast<char>(cp);
    else if (cp < 0x800) { s += static_cast<char>(0xC0 | (cp >> 6)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { s += static_cast<char>(0xE0 | (cp >> 12)); s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
    else { s += static_cast<char>(0xF0 | (cp >> 18)); s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
}

// Counts code points, so an accented letter stored in two bytes uses up one place and is not cut
// in half.
std::string Limit(const std::string& text, int limit) {
    if (limit <= 0) return text;
    auto cps = Font::DecodeUtf8(text);
    if (static_cast<int>(cps.size()) <= limit) return text;
    std::string out;
    for (int i = 0; i < limit; ++i) AppendUtf8(out, cps[static_cast<std::size_t>(i)]);
    return out;
}

// Drops continuation bytes (10xxxxxx) until a lead byte has gone: 61 C3 A9 loses A9, then C3, and
// leaves 61. An empty string stays empty.
void PopLastCodepoint(std::string& s) {
    while (!s.empty()) {
        const auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) break;  // stop after the lead byte
    }
}
}  // namespace

void InputField::SetText(const std::string& text) {
    const std::string limited = Limit(text, _characterLimit);
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // fires nothing.
    if (limited == _text) return;
    _text = limited;
    ShowText();
    _onValueChanged.Fire(_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    _text = Limit(text, _characterLimit);
    ShowText();
}

TextLabel* InputField::TextComponent() const { return _textComponent.Get(); }
void InputField::SetTextComponent(TextLabel* label) {
    _textComponent = label;
    ShowText();
}
Graphic* InputField::Placeholder() const { return _placeholder.Get(); }
void InputField::SetPlaceholder(Graphic* g) {
    _placeholder = g;
    ShowText();
}

// Text already held is not shortened here; the limit applies the next time text is set.
void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) throw ArgumentOutOfRangeError("limit", "0 means no limit.");
    _characterLimit = limit;
}

void InputField::ShowText() {
    if (TextLabel* t = _textComponent.Get()) t->SetText(_text);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

// Checks typed characters only; SetText does not filter by content type. Since typing appends, a
// minus passes only as the first character, and a decimal field holding "-1.5" refuses a second
// point.
bool InputField::Accepts(std::uint32_t cp, const std::string& current) const {
    if (cp < 32 || cp == 127) return false;
    switch (_contentType) {
        case InputContentType::Standard: return true;
        case InputContentType::IntegerNumber: return (cp >= '0' && cp <= '9') || (cp == '-' && current.empty());
        case InputContentType::DecimalNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && current.empty()) || (cp == '.' && current.find('.') == std::string::npos);
    }
    return false;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    _focused = true;
    // Without an event system the field still gets focus; only the selection is skipped.
    if (auto* es = Runtime::Current().FindService<EventSystem>()) es->SetSelected(&GetSceneObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes, so that a WhenDeselected arriving from SetSelected
    // returns at the check above and OnEndEdit fires once per edit.
    _focused = false;
    if (auto* es = Runtime::Current().FindService<EventSystem>()) {
        es->NoteTextInputEnded();
        // When the selection has already moved to another object, it is left there.
        if (es->Selected() == &GetSceneObject()) es->SetSelected(nullptr);
    }
    _onEndEdit.Fire(_text);
}

void InputField::WhenPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::WhenDeselected() { DeactivateInputField(); }

void InputField::EachFrame() {
    Selectable::EachFrame();
    if (!_focused) return;
    const std::string& typed = Input::TextThisFrame();
    if (!typed.empty()) {
        // Collects the whole frame's input in a copy: Accepts sees the characters taken just
        // before, and OnValueChanged fires once for the batch. Refused characters do not count
        // towards the limit.
        std::string next = _text;
        int count = static_cast<int>(Font::DecodeUtf8(next).size());
        for (std::uint32_t cp : Font::DecodeUtf8(typed)) {
            if (_characterLimit > 0 && count >= _characterLimit) break;
            if (!Accepts(cp, next)) continue;
            AppendUtf8(next, cp);
            ++count;
        }
        SetText(next);
    }
    // Runs after the typed text is stored, so a Backspace in the same frame removes the newest
    // character.
    if (Input::GetKeyDown(Key::Backspace) && !_text.empty()) {
        std::string next = _text;
        PopLastCodepoint(next);
        SetText(next);
    }
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape)) DeactivateInputField();
}

void InputField::WhenEnabled() {
    Selectable::WhenEnabled();
    ShowText();
}

void InputField::WhenDisabled() {
    DeactivateInputField();
    Selectable::WhenDisabled();
}

}  // namespace Engine
