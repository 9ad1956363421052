#pragma once
// A choice among text options. A click opens a list of the options under the drop-down, on top of
// its canvas, with a transparent blocker behind it; choosing an option sets the value and closes
// the list, a press on the blocker closes it without a choice. A list longer than the room below
// the drop-down shows as many rows as fit, starting so that the chosen option shows, with a
// scroll bar; the mouse wheel scrolls it.

#include <string>
#include <vector>

#include "engine/reactive/signal.h"
#include "engine/ui/selectable.h"

namespace Engine {

class SceneObject;
class TextLabel;

class Dropdown : public Selectable, public PointerClickReceiver {
    ENGINE_REFLECTED(Dropdown)
public:
    const std::vector<std::string>& Options() const { return _options; }
    /// The option at `index`; out of range throws IndexOutOfRangeError.
    const std::string& Option(int index) const;
    /// Replaces the options and clamps the value into them (silently).
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    /// The chosen option's index; 0 when there are no options.
    int Value() const { return _value; }
    /// Clamped to the options; fires OnValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    /// Shows the chosen option in the caption label.
    void RefreshShownValue();
    /// The label that shows the chosen option; may be null.
    TextLabel* CaptionText() const;
    void SetCaptionText(TextLabel* label);
    /// Height of one row of the open list, in canvas units; must be positive.
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float h);

    bool IsExpanded() const { return _list.Get() != nullptr; }
    /// Opens the list (nothing when open, not interactable, or without a canvas).
    void Show();
    /// Closes the list (nothing when closed).
    void Hide();
    /// The open list's row objects in option order: the shown rows only (empty when closed).
    std::vector<SceneObject*> ItemObjects() const;
    /// The option of the open list's first shown row, and how many rows show (0 when closed).
    int FirstShownOption() const { return _firstShown; }
    int ShownOptionCount() const { return IsExpanded() ? _shownCount : 0; }
    /// Moves the open list by `rows` (positive: towards the last option), kept inside the options.
    void Scroll(int rows);

    /// Fires with the new value after a change.
    const Signal<int>& OnValueChanged() const { return _onValueChanged; }

    void WhenPointerClick(const PointerEventData& e) override;
    /// Called by a row of the open list.
    void Choose(int index);

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;
    /// The mouse wheel scrolls the open list.
    void EachFrame() override;

private:
    int Clamped(int value) const;
    void BuildRows();
    std::vector<std::string> _options;
    int _value = 0;
    Handle<TextLabel> _captionText;
    float _itemHeight = 80;
    Color _listColor{0.95f, 0.95f, 0.95f, 1};
    Color _itemTextColor = Color::Black();
    Handle<SceneObject> _list;
    Handle<SceneObject> _blocker;
    Handle<SceneObject> _scrollBar;
    int _firstShown = 0;
    int _shownCount = 0;
    Signal<int> _onValueChanged;
};

/// One row of an open drop-down list.
class DropdownItem : public Behaviour, public PointerClickReceiver {
    ENGINE_REFLECTED(DropdownItem)
public:
    void Bind(Dropdown* owner, int index) { _owner = owner, _index = index; }
    int Index() const { return _index; }
    void WhenPointerClick(const PointerEventData& e) override;

private:
    Handle<Dropdown> _owner;
    int _index = 0;
};

/// The transparent layer behind an open list: a press on it closes the list.
class DropdownBlocker : public Behaviour, public PointerDownReceiver {
    ENGINE_REFLECTED(DropdownBlocker)
public:
    void Bind(Dropdown* owner) { _owner = owner; }
    void WhenPointerDown(const PointerEventData& e) override;

private:
    Handle<Dropdown> _owner;
};

}  // namespace Engine
