// The console commands that reach the UI and the input layer: click, pointer, key, type, tree.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "engine/automation/actions.h"
#include "engine/automation/console.h"
#include "engine/automation/tree_dump.h"
#include "engine/automation/values.h"
#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Engine::Automation {
namespace {

// KeyCommand compares these names exactly, so "Space" or "F11" is not found.
constexpr std::array<std::pair<const char*, Key>, 13> kKeys{{
    {"space", Key::Space}, {"return", Key::Return}, {"escape", Key::Escape}, {"f11", Key::F11},
    {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"left", Key::Left}, {"right", Key::Right},
    {"up", Key::Up}, {"down", Key::Down}, {"tab", Key::Tab}, {"home", Key::Home}, {"end", Key::End},
}};
// The digit keys go by their digit.
constexpr std::array<std::pair<const char*, Key>, 3> kDigitKeys{{{"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3}}};
// The check compares counts, 13 + 3 against Key::Count, so a key added to the enum stops the build
// until one of the tables, and its fixed array size, grows with it.
static_assert(kKeys.size() + kDigitKeys.size() == static_cast<std::size_t>(Key::Count), "every key has a console name");

std::string KeyNames() {
    std::string out;
    for (const auto& [name, key] : kKeys) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The first inactive object on the way from the root down to `o`, as a path.
std::string FirstInactive(const SceneObject& o) {
    // Each ancestor is inserted at the front, so the chain runs from the scene root down and the
    // names join in reading order. The path starts at the scene root, not at the UI root as
    // UiPathOf's does.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* p = &o; p; p = p->Parent()) chain.insert(chain.begin(), p);
    std::string path;
    for (const SceneObject* p : chain) {
        path += (path.empty() ? "" : "/") + p->Name();
        // With UI on, Menu off and Play on, the walk for Play stops here and gives "UI/Menu", the
        // switch that has to be turned on first.
        if (!p->ActiveSelf()) return path;
    }
    return path;
}

constexpr const char* kDirect = "--direct";

// Only leading blanks go; trailing ones stay part of the path. The view points into the caller's
// string and must not outlive it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

std::string Point(Vec2 p) { return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ")"; }

// "'UI/FadeImage' (Engine.UI.CanvasGroup, Engine.UI.Image)": an object by its UI path and widgets.
std::string Described(const SceneObject& o) {
    std::string widgets;
    for (const auto& c : o.Components())
        if (!c->IsDestroyRequested() && !dynamic_cast<Transform*>(c.get())) widgets += (widgets.empty() ? "" : ", ") + ClassNameOf(*c);
    return "'" + UiPathOf(o) + "'" + (widgets.empty() ? "" : " (" + widgets + ")");
}

// Why nothing of `target` takes presses: a canvas group above that lets them through, else no
// raycast target of its own under the point.
std::string WhyNoRaycast(const SceneObject& target) {
    // The walk starts at the target itself, so a group on the target counts as well as those on
    // its ancestors.
    for (const SceneObject* o = &target; o; o = o->Parent()) {
        bool ignoresParents = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            if (!g->BlocksRaycasts()) return "the canvas group on '" + UiPathOf(*o) + "' does not block raycasts, so presses pass through it";
            ignoresParents = ignoresParents || g->IgnoreParentGroups();
        }
        // Tested only after all groups on this object were looked at: a group that ignores its
        // parents still has its own raycast setting respected, but nothing higher can matter.
        if (ignoresParents) break;
    }
    return "nothing on it takes raycasts at its centre";
}

// Why a press at `at` would not click `target` ("" when it would): what the event system's raycast
// finds there first, and why the widget is not it.
std::string WhyNotPressed(EventSystem& events, const SceneObject& target, Vec2 at) {
    // The front hit is taken as the one a press lands on; the rest only serve to tell "covered"
    // from "not hit at all".
    const std::vector<RaycastHit> hits = events.RaycastAll(at);
    SceneObject* top = hits.empty() ? nullptr : &hits.front().graphic->GetSceneObject();
    SceneObject* takes = EventSystem::ClickReceiverOf(top);
    // The comparison is on the object that receives the click, not on the graphic that was hit, so
    // the hit graphic may sit on another object than the target.
    if (top && takes == &target) return "";
    const bool below = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) {
        return EventSystem::ClickReceiverOf(&h.graphic->GetSceneObject()) == &target;
    });
    // When `below` is true there was at least one hit, so `top` is not null and can be
    // dereferenced.
    std::string why = below ? "its centre " + Point(at) + " is covered by " + Described(*top)
                            : WhyNoRaycast(target) + "; a press at its centre " + Point(at) +
                                  (top ? " lands on " + Described(*top) : " reaches nothing");
    // If the hit object takes the click itself, it was already named above and is only referred
    // to; a different receiver is named by its own path.
    if (takes) why += takes == top ? ", which would take the click" : ", so '" + UiPathOf(*takes) + "' would take the click";
    return why;
}

}  // namespace

// Finds the widget, refuses it with the most specific reason available, then either calls its
// click receiver at once (--direct) or hands over to Press, which plays a real tap over the coming
// frames.
Console::Outcome Console::Click(const Words&, const std::string& rest) {
    std::string path = rest;
    bool direct = false;
    // The flag counts only when it ends the text or a blank follows, so an object named
    // "--directory" can still be clicked by its path.
    if (path == kDirect || path.rfind(std::string(kDirect) + " ", 0) == 0 || path.rfind(std::string(kDirect) + "\t", 0) == 0) {
        direct = true;
        // The view returned by Trimmed refers to the temporary substring, so it is copied into a
        // string before the statement ends.
        path = std::string(Trimmed(path.substr(std::string(kDirect).size())));
        if (path.empty()) throw ParseError("usage: click --direct PATH");
    }
    if (path.empty()) throw ParseError("usage: click PATH");
    // FindUiPath throws when a part is missing and never returns null, so the result is used
    // without a check.
    SceneObject* target = FindUiPath(_runtime.GetWorld(), path);
    if (!target->ActiveInHierarchy()) throw InvalidOperationError("'" + path + "' is not active ('" + FirstInactive(*target) + "' is switched off)");
    // A clickable widget is a selectable that takes clicks: a button, a toggle, an input field.
    Selectable* widget = nullptr;
    PointerClickReceiver* receiver = nullptr;
    // The first selectable that also receives clicks wins; both pointers refer to that one
    // component, seen through its two types.
    for (Selectable* s : target->GetComponents<Selectable>())
        if (auto* r = dynamic_cast<PointerClickReceiver*>(s)) {
            widget = s;
            receiver = r;
            break;
        }
    if (!widget) throw KeyNotFoundError("'" + path + "' has no button or other clickable widget");
    // The checks go from the widget's own switches to the canvas groups above it, so the error
    // names the nearest cause. The plain IsInteractable test comes last and catches whatever the
    // earlier ones did not explain.
    if (!widget->Enabled()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is disabled");
    if (!widget->Interactable()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable");
    if (!CanvasGroup::StateFor(*target).interactable)
        throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable (a canvas group above it blocks interaction)");
    if (!widget->IsInteractable()) throw InvalidOperationError("the " + ClassNameOf(*widget) + " at '" + path + "' is not interactable");
    // A direct click skips the rectangle, screen and raycast tests below, but not the state checks
    // above.
    if (direct) return {ClickDirect(*target, *receiver)};

    auto* rt = dynamic_cast<RectTransform*>(&target->GetTransform());
    if (!rt) throw InvalidOperationError("'" + path + "' has no rectangle on the screen to press");
    const Rect r = rt->ScreenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // The edges count as on the screen: on a screen 800 wide, a rectangle with x 700 and width 200
    // has its centre at 800 and passes, while width 202 gives 801 and is refused.
    if (centre.x < 0 || centre.y < 0 || centre.x > Screen::Width() || centre.y > Screen::Height())
        throw InvalidOperationError("'" + path + "' cannot be pressed: its centre " + Point(centre) + " is off the " + std::to_string(Screen::Width()) +
                                    "x" + std::to_string(Screen::Height()) + " screen");
    return Press(*target, path, centre);
}

std::string Console::ClickDirect(SceneObject& target, PointerClickReceiver& receiver) {
    // Delivered the way the event system delivers a release over the press target, at the centre.
    PointerEventData e;
    // A target without a rectangle is still clicked; the event then keeps its default positions.
    if (auto* rt = dynamic_cast<RectTransform*>(&target.GetTransform())) {
        const Rect r = rt->ScreenRect();
        e.position = e.pressPosition = {r.x + r.width / 2, r.y + r.height / 2};
    }
    e.pressTarget = &target;
    e.raycastTarget = &target;
    // The receiver runs inside this call, so its effects are in place before the answer is
    // returned and no frame has to pass.
    receiver.WhenPointerClick(e);
    return Ok();
}

// Checks that a tap would reach the target, injects the press and returns an outcome whose two
// callbacks finish the work: waitUntil injects the release and waits for it, then `then` checks
// that the click arrived.
Console::Outcome Console::Press(SceneObject& target, const std::string& path, Vec2 at) {
    EventSystem* events = _runtime.FindService<EventSystem>();
    if (!events) throw InvalidOperationError("'" + path + "' cannot be pressed: no canvas takes pointer input");
    for (const PointerState& p : Input::Pointers())
        if (p.id == 0 && p.held) throw InvalidOperationError("pointer 0 is held down ('pointer up X Y' releases it); a click presses pointer 0");
    // Asked before anything is injected, so a press that would land elsewhere is refused without
    // side effects.
    const std::string blocked = WhyNotPressed(*events, target, at);
    if (!blocked.empty()) throw InvalidOperationError("'" + path + "' cannot be pressed: " + blocked);

    // Down now (applied in the next frame's input phase), up once that frame ran, as a quick tap.
    Input::InjectPointer(0, at, true);
    Clock& clock = _runtime.GetClock();
    MainLoop& loop = _runtime.Loop();
    // Called at frame 10, downFrame is 11. Once the counter reaches 11 the release is injected and
    // upFrame becomes 12; the wait ends when frame 12 has been reached.
    const std::int64_t downFrame = clock.frameCount + 1;
    // Shared because both callbacks need it after this method has returned; -1 means the release
    // has not been injected yet.
    auto upFrame = std::make_shared<std::int64_t>(-1);
    // Remembered so that an earlier click on the same widget is not mistaken for this one.
    const std::uint64_t clicksBefore = events->ClicksDelivered();
    Outcome out;
    out.waitUntil = [&clock, &loop, downFrame, upFrame, at] {
        if (loop.QuitRequested()) return true;
        // The release is a side effect of polling the condition. Testing for a negative upFrame
        // keeps it to one release however often the condition is polled.
        if (*upFrame < 0 && clock.frameCount >= downFrame) {
            Input::InjectPointer(0, at, false);
            *upFrame = clock.frameCount + 1;
        }
        return *upFrame >= 0 && clock.frameCount >= *upFrame;
    };
    Runtime& runtime = _runtime;
    // Frames run before `then` is called and the object may be destroyed in them, so it is held by
    // handle and looked up again.
    const Handle<SceneObject> wanted = &target;
    out.then = [&runtime, &clock, events, wanted, path, at, clicksBefore, upFrame] {
        // A run that quit first leaves the press unreleased, as a player's would be.
        if (*upFrame < 0 || clock.frameCount < *upFrame) throw InvalidOperationError("the run quit before the press on '" + path + "' ended");
        EventSystem* now = runtime.FindService<EventSystem>();
        // The service is compared with the current one before it is dereferenced, since it could
        // have been replaced while frames ran. Both the higher count and the last clicked object
        // are needed: the count alone could come from a click on something else.
        if (now == events && events->ClicksDelivered() > clicksBefore && events->LastClicked() == wanted) return Ok();
        std::string why;
        // The reason is worked out from the scene as it is now, after the release. It can be empty
        // when a press would succeed by now, and the message then ends without one.
        if (SceneObject* t = wanted.Get(); t && now) why = WhyNotPressed(*now, *t, at);
        throw InvalidOperationError("the press at " + Point(at) + " did not click '" + path + "'" + (why.empty() ? "" : ": " + why));
    };
    return out;
}

// The outcome has no wait condition, so the answer does not tell whether a frame has taken the
// event yet. A drag is built from several such commands with frames stepped between them.
Console::Outcome Console::Pointer(const Words& w, const std::string&) {
    if (w.size() != 4 || (w[1] != "down" && w[1] != "move" && w[1] != "up")) throw ParseError("usage: pointer down|move|up X Y");
    const Vec2 p{static_cast<float>(ParseNumber(w[2], "X")), static_cast<float>(ParseNumber(w[3], "Y"))};
    if (w[1] == "move")
        Input::InjectPointerMove(0, p);
    else
        Input::InjectPointer(0, p, w[1] == "down");
    return {Ok()};
}

Console::Outcome Console::KeyCommand(const Words& w, const std::string&) {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) throw ParseError("usage: key down|up NAME");
    for (const auto& [name, key] : kKeys)
        if (w[2] == name) {
            Input::InjectKey(key, w[1] == "down");
            return {Ok()};
        }
    // Reached only when no named key matched; the digits are looked up the same way, so "key down
    // 2" injects Key::Digit2.
    for (const auto& [name, key] : kDigitKeys)
        if (w[2] == name) {
            Input::InjectKey(key, w[1] == "down");
            return {Ok()};
        }
    throw KeyNotFoundError("unknown key '" + w[2] + "' (keys: " + KeyNames() + ")");
}

// Hands the text to the input layer, waits one frame for the field to take it, and answers with
// the field's content.
Console::Outcome Console::Type(const Words&, const std::string& text) {
    if (text.empty()) throw ParseError("usage: type TEXT");
    EventSystem* events = _runtime.FindService<EventSystem>();
    // No event system, nothing selected and no input field on the selection all collapse to a null
    // field, and so to the same error below.
    SceneObject* selected = events ? events->Selected() : nullptr;
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (!field || !field->IsFocused()) throw InvalidOperationError("no input field is being edited ('click PATH' on one starts an edit)");
    // The way the platform hands over typed text: the field takes it in the next frame.
    Input::InjectText(text);
    Clock& clock = _runtime.GetClock();
    MainLoop& loop = _runtime.Loop();
    const std::int64_t target = clock.frameCount + 1;
    const Handle<InputField> edited = field;
    Outcome out;
    // Quit ends the wait as well, as the frame that would take the text may then never run.
    out.waitUntil = [&clock, &loop, target] { return clock.frameCount >= target || loop.QuitRequested(); };
    out.then = [edited] {
        InputField* f = edited.Get();
        if (!f) throw InvalidOperationError("the input field went away while the text was typed");
        // The answer is the whole text of the field, not just what was typed: adding "c" to a
        // field holding "ab" at its end gives "abc".
        return Ok(f->Text());
    };
    return out;
}

Console::Outcome Console::Tree(const Words& w, const std::string&) {
    if (w.size() != 2 || (w[1] != "scene" && w[1] != "ui")) throw ParseError("usage: tree scene|ui");
    World& world = _runtime.GetWorld();
    return {Ok(w[1] == "scene" ? SceneTreeJson(world) : UiTreeJson(world))};
}

}  // namespace Engine::Automation
