/*
 * Keeps a list of option strings with one chosen index, and builds the open list from ordinary
 * scene objects on demand. Show creates a blocker and a list under the root canvas, works out
 * which window of rows fits, and leaves the rows to BuildRows, which Scroll calls again whenever
 * the window moves. A click on a row goes through DropdownItem to Choose, a press outside goes
 * through DropdownBlocker to Hide. The list handle doubles as the open state, so Hide clears it at
 * once although the objects are only destroyed later.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Engine {

// Only the settings and the value are registered; the handles and row window of the open list are
// state that Show sets up afresh.
ENGINE_REFLECT(Dropdown, "Engine.UI.Dropdown") {
    r.Base<Selectable>()
        .Field("options", &Dropdown::_options)
        .Field("value", &Dropdown::_value)
        .Field("captionText", &Dropdown::_captionText)
        .Field("itemHeight", &Dropdown::_itemHeight)
        .Field("listColor", &Dropdown::_listColor)
        .Field("itemTextColor", &Dropdown::_itemTextColor);
}
ENGINE_REFLECT(DropdownItem, "Engine.UI.DropdownItem") { r.Base<Behaviour>().Field("owner", &DropdownItem::_owner).Field("index", &DropdownItem::_index); }
ENGINE_REFLECT(DropdownBlocker, "Engine.UI.DropdownBlocker") { r.Base<Behaviour>().Field("owner", &DropdownBlocker::_owner); }

const std::string& Dropdown::Option(int index) const {
    if (index < 0 || index >= static_cast<int>(_options.size()))
        throw IndexOutOfRangeError("Drop-down option " + std::to_string(index) + " of " + std::to_string(_options.size()) + ".");
    return _options[static_cast<std::size_t>(index)];
}

// The empty case is split off because std::clamp needs its upper bound not to lie below the lower
// one, and no options would give -1. With three options, 7 becomes 2 and -4 becomes 0.
int Dropdown::Clamped(int value) const { return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1); }

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    // Appending leaves the existing indices as they were, so the value needs no new clamping.
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() { SetOptions({}); }

void Dropdown::SetValue(int value) {
    const int v = Clamped(value);
    // Compares after clamping: with three options and value 2, a request for 9 also ends at 2 and
    // fires nothing.
    if (v == _value) return;
    SetValueWithoutNotify(v);
    _onValueChanged.Fire(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamped(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps once more, so a stored value outside the options still reads an existing entry.
    if (TextLabel* t = _captionText.Get()) t->SetText(_options.empty() ? std::string() : _options[static_cast<std::size_t>(Clamped(_value))]);
}

TextLabel* Dropdown::CaptionText() const { return _captionText.Get(); }
void Dropdown::SetCaptionText(TextLabel* label) {
    _captionText = label;
    RefreshShownValue();
}

void Dropdown::SetItemHeight(float h) {
    // Written as a negated comparison so that NaN is rejected too. Show divides by this height.
    if (!(h > 0)) throw ArgumentOutOfRangeError("h", "The row height must be positive.");
    _itemHeight = h;
}

// Rows replaced by a scroll stay children of the list until they are really destroyed, so they are
// filtered out here. The scroll bar has no DropdownItem and drops out the same way.
std::vector<SceneObject*> Dropdown::ItemObjects() const {
    std::vector<SceneObject*> out;
    if (SceneObject* list = _list.Get())
        for (auto& c : list->ChildObjects())
            if (c->GetComponent<DropdownItem>() && !c->IsDestroyRequested()) out.push_back(c.get());
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
    while (canvas && !canvas->IsRootCanvas()) canvas = canvas->GetSceneObject().Parent()->GetComponentInParent<Canvas>();
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    // Tested before anything is created, so giving up leaves no stray blocker behind.
    if (!canvas || !self) return;
    World& world = World::Current();
    RectTransform& canvasRect = canvas->Rect();
    canvasRect.RefreshLayout();

    // Blocker and list are the canvas's last children, so they draw and catch input over the rest.
    SceneObject* blocker = world.CreateObject("Dropdown Blocker", &canvasRect);
    blocker->AddComponent<RectTransform>()->FillParent();
    auto* shade = blocker->AddComponent<Image>();
    shade->SetColor(Color::Clear());
    blocker->AddComponent<DropdownBlocker>()->Bind(this);

    // The list hangs from the drop-down's lower edge, as wide as the drop-down, with as many rows
    // as fit above the canvas's lower edge.
    const auto corners = self->WorldCorners();
    // The corners are converted to the canvas's local space, where the list's size and position
    // are worked out.
    const Vec3 bottomLeft = canvasRect.InverseTransformPoint(corners[0]);
    const Vec3 bottomRight = canvasRect.InverseTransformPoint(corners[3]);
    const Rect cr = canvasRect.CachedRect();
    const int total = static_cast<int>(_options.size());
    const float room = bottomLeft.y - cr.y;
    // Whole rows only: a room of 300 with rows of 80 gives 3. At least one row shows even when
    // there is no room, and the upper bound stays at 1 or more to keep the clamp valid; the next
    // line handles the empty list.
    _shownCount = std::clamp(static_cast<int>(room / _itemHeight), 1, std::max(total, 1));
    if (total == 0) _shownCount = 0;
    // Puts the chosen option near the middle of the window, then keeps the window inside the
    // options. With 3 rows of 10 options, value 7 starts at 6, while value 9 would start at 8 and
    // is held at 7.
    _firstShown = std::clamp(_value - _shownCount / 2, 0, std::max(0, total - _shownCount));
    SceneObject* list = world.CreateObject("Dropdown List", &canvasRect);
    auto* lr = list->AddComponent<RectTransform>();
    lr->SetAnchorMin({0, 0});
    lr->SetAnchorMax({0, 0});
    lr->SetPivot({0, 1});
    lr->SetSizeDelta({bottomRight.x - bottomLeft.x, _itemHeight * static_cast<float>(_shownCount)});
    // The anchor is the canvas's lower left corner, so that corner's local coordinates are
    // subtracted. With the canvas corner at (-400, -300) and the drop-down's at (-100, 50), the
    // position is (300, 350). The top left pivot makes the list extend downward from there.
    lr->SetAnchoredPosition({bottomLeft.x - cr.x, bottomLeft.y - cr.y});
    list->AddComponent<Image>()->SetColor(_listColor);
    _blocker = blocker;
    // Must be set before BuildRows, which finds its parent through this handle and returns when it
    // is null.
    _list = list;
    BuildRows();
}

// Rebuilds all shown rows and the scroll bar from _firstShown and _shownCount; nothing is reused
// from the previous window.
void Dropdown::BuildRows() {
    SceneObject* list = _list.Get();
    if (!list) return;
    for (SceneObject* row : ItemObjects()) {
        // Destruction is deferred, so without this the old rows would still be drawn and hit
        // together with the new ones this frame.
        row->SetActive(false);
        World::Current().Destroy(row);
    }
    World& world = World::Current();
    const float height = _itemHeight * static_cast<float>(_shownCount);
    for (int k = 0; k < _shownCount; ++k) {
        const int i = _firstShown + k;
        SceneObject* row = world.CreateObject("Item " + std::to_string(i), &list->GetTransform());
        auto* rr = row->AddComponent<RectTransform>();
        rr->SetAnchorMin({0, 1});
        rr->SetAnchorMax({1, 1});
        rr->SetPivot({0.5f, 1});
        rr->SetSizeDelta({0, _itemHeight});
        // Offsets count down from the list's top edge: with rows of 80, the third one (k = 2) sits
        // at -160.
        rr->SetAnchoredPosition({0, -_itemHeight * static_cast<float>(k)});
        auto* bg = row->AddComponent<Image>();
        bg->SetColor(i == _value ? Color{0.8f, 0.87f, 1, 1} : Color::Clear());
        // Binds the option's index, not the row number, so a click needs no knowledge of the
        // scroll position.
        row->AddComponent<DropdownItem>()->Bind(this, i);
        SceneObject* label = world.CreateObject("Label", &rr->GetTransform());
        auto* lt = label->AddComponent<RectTransform>();
        lt->FillParent();
        lt->SetOffsetMin({20, 0});
        lt->SetOffsetMax({-20, 0});
        auto* text = label->AddComponent<TextLabel>();
        text->SetText(_options[static_cast<std::size_t>(i)]);
        text->SetFontSize(std::max(1.0f, _itemHeight * 0.45f));
        text->SetAlignment(TextAlignment::MiddleLeft);
        text->SetWrapping(false);
        text->SetColor(_itemTextColor);
        // Lets the ray pass through the text to the row's own Image.
        text->SetRaycastTarget(false);
    }
    if (SceneObject* old = _scrollBar.Get(); old && !old->IsDestroyRequested()) {
        old->SetActive(false);
        World::Current().Destroy(old);
    }
    _scrollBar = nullptr;
    const int total = static_cast<int>(_options.size());
    if (_shownCount < total) {
        // Created after the rows, so it draws over them.
        SceneObject* bar = world.CreateObject("Scroll Bar", &list->GetTransform());
        auto* br = bar->AddComponent<RectTransform>();
        br->SetAnchorMin({1, 1});
        br->SetAnchorMax({1, 1});
        br->SetPivot({1, 1});
        // Length and offset are the shown and skipped shares of the list height. For a height of
        // 240 with 3 of 10 options the bar is 72 long; at first option 7 it starts 168 down and
        // ends exactly at the bottom.
        br->SetSizeDelta({12, height * static_cast<float>(_shownCount) / static_cast<float>(total)});
        br->SetAnchoredPosition({0, -height * static_cast<float>(_firstShown) / static_cast<float>(total)});
        auto* image = bar->AddComponent<Image>();
        image->SetColor({0.45f, 0.5f, 0.6f, 0.9f});
        image->SetRaycastTarget(false);
        _scrollBar = bar;
    }
}

void Dropdown::Scroll(int rows) {
    if (!IsExpanded()) return;
    const int first = std::clamp(_firstShown + rows, 0, std::max(0, static_cast<int>(_options.size()) - _shownCount));
    // At either end the clamp gives the same window, and the rows are left alone.
    if (first == _firstShown) return;
    _firstShown = first;
    BuildRows();
}

void Dropdown::EachFrame() {
    Selectable::EachFrame();
    const float wheel = Input::ScrollDelta();
    if (!IsExpanded() || wheel == 0) return;
    // The wheel turned away from the user moves up the list, towards the first option.
    const int rows = static_cast<int>(std::lround(-wheel));
    // A small turn that rounds to zero still moves one row: 0.3 gives -1, while 2.0 gives -2.
    Scroll(rows != 0 ? rows : (wheel > 0 ? -1 : 1));
}

void Dropdown::Hide() {
    // Deactivated at once so that this frame neither draws nor hits them; destroyed at frame end.
    for (Handle<SceneObject>* h : {&_list, &_blocker})
        if (SceneObject* o = h->Get(); o && !o->IsDestroyRequested()) {
            o->SetActive(false);
            World::Current().Destroy(o);
        }
    _list = nullptr;
    _blocker = nullptr;
    // The bar is a child of the list, so only its handle needs clearing here.
    _scrollBar = nullptr;
    _shownCount = 0;
}

void Dropdown::Choose(int index) {
    // Checked before closing, so a bad index throws with the list still open.
    if (index < 0 || index >= static_cast<int>(_options.size())) throw IndexOutOfRangeError("Drop-down option " + std::to_string(index) + ".");
    // Closes first, so that handlers of the value signal find the list closed and may open it
    // again.
    Hide();
    SetValue(index);
}

void Dropdown::WhenPointerClick(const PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::WhenEnabled() {
    Selectable::WhenEnabled();
    RefreshShownValue();
}

void Dropdown::WhenDisabled() {
    // The list and blocker hang under the canvas, not under this object, so they would stay
    // visible if they were not closed here.
    Hide();
    Selectable::WhenDisabled();
}

void DropdownItem::WhenPointerClick(const PointerEventData&) {
    // Choose deactivates this very row while its handler runs; the row object itself lasts until
    // the deferred destruction.
    if (Dropdown* d = _owner.Get()) d->Choose(_index);
}

// Reacts to the press rather than the click, so the list is already gone when the pointer is
// released.
void DropdownBlocker::WhenPointerDown(const PointerEventData&) {
    if (Dropdown* d = _owner.Get()) d->Hide();
}

}  // namespace Engine
