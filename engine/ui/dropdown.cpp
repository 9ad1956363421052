#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Engine {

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

int Dropdown::Clamped(int value) const { return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1); }

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() { SetOptions({}); }

void Dropdown::SetValue(int value) {
    const int v = Clamped(value);
    if (v == _value) return;
    SetValueWithoutNotify(v);
    _onValueChanged.Fire(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamped(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (TextLabel* t = _captionText.Get()) t->SetText(_options.empty() ? std::string() : _options[static_cast<std::size_t>(Clamped(_value))]);
}

TextLabel* Dropdown::CaptionText() const { return _captionText.Get(); }
void Dropdown::SetCaptionText(TextLabel* label) {
    _captionText = label;
    RefreshShownValue();
}

void Dropdown::SetItemHeight(float h) {
    if (!(h > 0)) throw ArgumentOutOfRangeError("h", "The row height must be positive.");
    _itemHeight = h;
}

std::vector<SceneObject*> Dropdown::ItemObjects() const {
    std::vector<SceneObject*> out;
    if (SceneObject* list = _list.Get())
        for (auto& c : list->ChildObjects()) out.push_back(c.get());
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
    while (canvas && !canvas->IsRootCanvas()) canvas = canvas->GetSceneObject().Parent()->GetComponentInParent<Canvas>();
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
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

    // The list hangs from the drop-down's lower edge, as wide as the drop-down.
    const auto corners = self->WorldCorners();
    const Vec3 bottomLeft = canvasRect.InverseTransformPoint(corners[0]);
    const Vec3 bottomRight = canvasRect.InverseTransformPoint(corners[3]);
    const Rect cr = canvasRect.CachedRect();
    SceneObject* list = world.CreateObject("Dropdown List", &canvasRect);
    auto* lr = list->AddComponent<RectTransform>();
    lr->SetAnchorMin({0, 0});
    lr->SetAnchorMax({0, 0});
    lr->SetPivot({0, 1});
    lr->SetSizeDelta({bottomRight.x - bottomLeft.x, _itemHeight * static_cast<float>(_options.size())});
    lr->SetAnchoredPosition({bottomLeft.x - cr.x, bottomLeft.y - cr.y});
    list->AddComponent<Image>()->SetColor(_listColor);
    for (std::size_t i = 0; i < _options.size(); ++i) {
        SceneObject* row = world.CreateObject("Item " + std::to_string(i), &lr->GetTransform());
        auto* rr = row->AddComponent<RectTransform>();
        rr->SetAnchorMin({0, 1});
        rr->SetAnchorMax({1, 1});
        rr->SetPivot({0.5f, 1});
        rr->SetSizeDelta({0, _itemHeight});
        rr->SetAnchoredPosition({0, -_itemHeight * static_cast<float>(i)});
        auto* bg = row->AddComponent<Image>();
        bg->SetColor(static_cast<int>(i) == _value ? Color{0.8f, 0.87f, 1, 1} : Color::Clear());
        row->AddComponent<DropdownItem>()->Bind(this, static_cast<int>(i));
        SceneObject* label = world.CreateObject("Label", &rr->GetTransform());
        auto* lt = label->AddComponent<RectTransform>();
        lt->FillParent();
        lt->SetOffsetMin({20, 0});
        lt->SetOffsetMax({-20, 0});
        auto* text = label->AddComponent<TextLabel>();
        text->SetText(_options[i]);
        text->SetFontSize(std::max(1.0f, _itemHeight * 0.45f));
        text->SetAlignment(TextAlignment::MiddleLeft);
        text->SetWrapping(false);
        text->SetColor(_itemTextColor);
        text->SetRaycastTarget(false);
    }
    _blocker = blocker;
    _list = list;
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
}

void Dropdown::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(_options.size())) throw IndexOutOfRangeError("Drop-down option " + std::to_string(index) + ".");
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
    Hide();
    Selectable::WhenDisabled();
}

void DropdownItem::WhenPointerClick(const PointerEventData&) {
    if (Dropdown* d = _owner.Get()) d->Choose(_index);
}

void DropdownBlocker::WhenPointerDown(const PointerEventData&) {
    if (Dropdown* d = _owner.Get()) d->Hide();
}

}  // namespace Engine
