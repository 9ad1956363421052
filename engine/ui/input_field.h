#pragma once
// A one-line text box. A click focuses it; while focused it takes the text typed each frame
// (Input::TextThisFrame), Backspace deletes the last character, and Return or Escape ends the edit.
// Pressing anywhere else also ends it. Ending the edit fires OnEndEdit with the text.

#include <string>

#include "engine/core/reflected.h"
#include "engine/reactive/signal.h"
#include "engine/ui/selectable.h"

namespace Engine {

class TextLabel;

enum class InputContentType {
    Standard,       ///< any character
    IntegerNumber,  ///< digits, a leading minus
    DecimalNumber,  ///< digits, one point, a leading minus
};
ENGINE_REFLECTED_ENUM(InputContentType)

class InputField : public Selectable, public PointerClickReceiver, public DeselectReceiver {
    ENGINE_REFLECTED(InputField)
public:
    const std::string& Text() const { return _text; }
    /// Replaces the text (cut to the character limit); fires OnValueChanged when it changed, never
    /// OnEndEdit.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    /// The label that shows the text; may be null.
    TextLabel* TextComponent() const;
    void SetTextComponent(TextLabel* label);
    /// Shown while the text is empty; may be null.
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* g);
    /// Characters (not bytes); 0 means no limit; negative throws.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    InputContentType ContentType() const { return _contentType; }
    void SetContentType(InputContentType t) { _contentType = t; }

    bool IsFocused() const { return _focused; }
    /// Starts editing (as a click does).
    void ActivateInputField();
    /// Ends editing and fires OnEndEdit; nothing when not focused.
    void DeactivateInputField();

    /// Fires with the new text after each change.
    const Signal<std::string>& OnValueChanged() const { return _onValueChanged; }
    /// Fires with the text when an edit ends (Return, Escape, a press elsewhere, deactivation).
    const Signal<std::string>& OnEndEdit() const { return _onEndEdit; }

    void WhenPointerClick(const PointerEventData& e) override;
    void WhenDeselected() override;

protected:
    void EachFrame() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    bool Accepts(std::uint32_t codepoint, const std::string& current) const;
    void ShowText();

    std::string _text;
    Handle<TextLabel> _textComponent;
    Handle<Graphic> _placeholder;
    int _characterLimit = 0;
    InputContentType _contentType = InputContentType::Standard;
    bool _focused = false;
    Signal<std::string> _onValueChanged;
    Signal<std::string> _onEndEdit;
};

}  // namespace Engine
