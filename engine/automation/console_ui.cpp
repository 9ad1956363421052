// The console commands that reach the UI and the input layer: click, pointer, key, tree.
#include <fmt/format.h>

#include <array>
#include <utility>

#include "engine/automation/actions.h"
#include "engine/automation/console.h"
#include "engine/automation/tree_dump.h"
#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine::Automation {
namespace {

constexpr std::array<std::pair<const char*, Key>, 13> kKeys{{
    {"space", Key::Space}, {"return", Key::Return}, {"escape", Key::Escape}, {"f11", Key::F11},
    {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"left", Key::Left}, {"right", Key::Right},
    {"up", Key::Up}, {"down", Key::Down}, {"tab", Key::Tab}, {"home", Key::Home}, {"end", Key::End},
}};
static_assert(kKeys.size() == static_cast<std::size_t>(Key::Count), "every key has a console name");

std::string KeyNames() {
    std::string out;
    for (const auto& [name, key] : kKeys) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The first inactive object on the way from the root down to `o`, as a path.
std::string FirstInactive(const SceneObject& o) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* p = &o; p; p = p->Parent()) chain.insert(chain.begin(), p);
    std::string path;
    for (const SceneObject* p : chain) {
        path += (path.empty() ? "" : "/") + p->Name();
        if (!p->ActiveSelf()) return path;
    }
    return path;
}

}  // namespace

std::string Console::Click(const std::string& path) {
    SceneObject* target = FindUiPath(_runtime.GetWorld(), path);
    if (!target->ActiveInHierarchy()) throw InvalidOperationError("'" + path + "' is not active ('" + FirstInactive(*target) + "' is switched off)");
    // A clickable widget is a selectable that takes clicks: a button, a toggle.
    Selectable* widget = nullptr;
    PointerClickReceiver* receiver = nullptr;
    for (Selectable* s : target->GetComponents<Selectable>())
        if (auto* r = dynamic_cast<PointerClickReceiver*>(s)) {
            widget = s;
            receiver = r;
            break;
        }
    if (!widget) throw KeyNotFoundError("'" + path + "' has no button or other clickable widget");
    if (!widget->Enabled()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is disabled");
    if (!widget->Interactable()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable");
    if (!CanvasGroup::StateFor(*target).interactable)
        throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable (a canvas group above it blocks interaction)");
    if (!widget->IsInteractable()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable");

    // Delivered the way the event system delivers a release over the press target, at the centre.
    PointerEventData e;
    if (auto* rt = dynamic_cast<RectTransform*>(&target->GetTransform())) {
        const Rect r = rt->ScreenRect();
        e.position = e.pressPosition = {r.x + r.width / 2, r.y + r.height / 2};
    }
    e.pressTarget = target;
    e.raycastTarget = target;
    receiver->WhenPointerClick(e);
    return Ok();
}

std::string Console::Pointer(const Words& w) {
    if (w.size() != 4 || (w[1] != "down" && w[1] != "move" && w[1] != "up")) throw ParseError("usage: pointer down|move|up X Y");
    const Vec2 p{static_cast<float>(ParseNumber(w[2], "X")), static_cast<float>(ParseNumber(w[3], "Y"))};
    if (w[1] == "move")
        Input::InjectPointerMove(0, p);
    else
        Input::InjectPointer(0, p, w[1] == "down");
    return Ok();
}

std::string Console::KeyCommand(const Words& w) {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) throw ParseError("usage: key down|up NAME");
    for (const auto& [name, key] : kKeys)
        if (w[2] == name) {
            Input::InjectKey(key, w[1] == "down");
            return Ok();
        }
    throw KeyNotFoundError("unknown key '" + w[2] + "' (keys: " + KeyNames() + ")");
}

std::string Console::Tree(const Words& w) {
    if (w.size() != 2 || (w[1] != "scene" && w[1] != "ui")) throw ParseError("usage: tree scene|ui");
    World& world = _runtime.GetWorld();
    return Ok(w[1] == "scene" ? SceneTreeJson(world) : UiTreeJson(world));
}

}  // namespace Engine::Automation
