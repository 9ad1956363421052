/*
 * Finds UI objects by path and writes the scene graph and the UI trees as compact JSON. UiRoots is
 * the common base: path lookup starts from its list and the UI dump walks down from each entry.
 * Objects and components waiting to be destroyed are left out of the dumps and never match a path.
 * Nothing is cached, so each call reflects the world as it stands.
 */
#include "engine/automation/tree_dump.h"

#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/errors.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace Engine::Automation {
namespace {

using json = nlohmann::ordered_json;

// Starts at the parent, so a canvas on the object itself does not count.
bool HasCanvasAbove(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// Goes depth-first and stops at the first canvas on each branch, so the result holds outermost
// canvases only, in scene order.
void CollectRoots(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.GetComponent<Canvas>() && !HasCanvasAbove(o)) {
        out.push_back(&o);
        return;  // a nested canvas belongs to its root's tree
    }
    for (auto& child : o.ChildObjects()) CollectRoots(*child, out);
}

// Among same-named candidates the first active one, else the first.
template <class Range>
SceneObject* PickNamed(const Range& candidates, const std::string& name) {
    SceneObject* first = nullptr;
    for (auto* o : candidates) {
        if (o->Name() != name || o->IsDestroyRequested()) continue;
        // An inactive match is kept only as a fallback: with "Menu" (off) followed by "Menu" (on),
        // the second is returned. Click can then report an inactive target instead of a missing
        // one.
        if (o->ActiveInHierarchy()) return o;
        if (!first) first = o;
    }
    return first;
}

std::string NameList(const std::vector<SceneObject*>& objects) {
    std::string out;
    for (auto* o : objects) out += (out.empty() ? "'" : ", '") + o->Name() + "'";
    return out.empty() ? "nothing" : out;
}

json SceneNode(const SceneObject& o) {
    json components = json::array();
    for (const auto& c : o.Components())
        if (!c->IsDestroyRequested()) components.push_back(ClassNameOf(*c));
    json children = json::array();
    for (const auto& child : o.ChildObjects())
        if (!child->IsDestroyRequested()) children.push_back(SceneNode(*child));
    return {{"name", o.Name()}, {"active", o.ActiveSelf()}, {"components", components}, {"children", children}};
}

// Optional keys are added only when they apply, so a reader must test for their presence. The
// children come last because the JSON type keeps insertion order.
json UiNode(SceneObject& o) {
    json widgets = json::array();
    for (const auto& c : o.Components())
        if (!c->IsDestroyRequested() && !dynamic_cast<Transform*>(c.get())) widgets.push_back(ClassNameOf(*c));
    json node = {{"name", o.Name()}, {"active", o.ActiveSelf()}, {"widgets", widgets}};
    // Tests the whole chain of ancestors, while "active" is the object's own switch: a node may
    // show "active" as true and still have no rect.
    if (o.ActiveInHierarchy())
        if (auto* rt = dynamic_cast<RectTransform*>(&o.GetTransform())) {
            const Rect r = rt->ScreenRect();
            node["rect"] = {r.x, r.y, r.width, r.height};
        }
    if (auto* s = o.GetComponent<Selectable>()) node["interactable"] = s->IsInteractable();
    if (auto* t = o.GetComponent<Toggle>()) node["on"] = t->IsOn();
    if (auto* l = o.GetComponent<TextLabel>()) node["text"] = l->Text();
    json children = json::array();
    for (const auto& child : o.ChildObjects())
        if (!child->IsDestroyRequested()) children.push_back(UiNode(*child));
    node["children"] = children;
    return node;
}

std::string Dump(const json& j) {
    // Replace invalid UTF-8 in names and texts instead of throwing in the middle of a dump.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// The fallback uses typeid on a reference, which gives the dynamic type if Object is polymorphic,
// so an unregistered component is still named by its own class.
std::string ClassNameOf(const Object& object) {
    if (const ClassInfo* info = ClassRegistry::Of(object); info && !info->fullName.empty()) return info->fullName;
    return TypeName::Full(typeid(object));
}

std::vector<SceneObject*> UiRoots(World& world) {
    std::vector<SceneObject*> out;
    for (Scene* scene : world.LoadedScenes())
        for (auto& root : scene->Roots())
            if (!root->IsDestroyRequested()) CollectRoots(*root, out);
    return out;
}

SceneObject* FindUiPath(World& world, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // "UI/Menu/Play" gives three parts. Empty parts are kept rather than skipped, so
        // "UI//Play", a trailing slash and an empty path are all refused below.
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (const auto& p : parts)
        if (p.empty()) throw ParseError("a UI path is names joined by '/', with no empty part: '" + path + "'");

    const std::vector<SceneObject*> roots = UiRoots(world);
    // The first part is matched against root canvases only; a nested canvas has to be reached
    // through its root.
    SceneObject* current = PickNamed(roots, parts[0]);
    if (!current) throw KeyNotFoundError("no canvas named '" + parts[0] + "' (canvases: " + NameList(roots) + ")");
    std::string walked = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::vector<SceneObject*> children;
        // Builds a list of plain pointers for PickNamed and NameList; ownership stays with the
        // parent.
        for (auto& c : current->ChildObjects()) children.push_back(c.get());
        SceneObject* next = PickNamed(children, parts[i]);
        if (!next) throw KeyNotFoundError("'" + walked + "' has no child named '" + parts[i] + "' (children: " + NameList(children) + ")");
        current = next;
        // Holds the part of the path that was found, so the error for the next part can say where
        // the search stopped.
        walked += "/" + parts[i];
    }
    return current;
}

std::string UiPathOf(const SceneObject& object) {
    std::string path = object.Name();
    // Climbs until it stands on a canvas with none above it, or on an object without a parent. A
    // nested canvas does not end the climb, so the path starts at the same root FindUiPath
    // expects.
    for (const SceneObject* o = &object; o->Parent() && !(o->GetComponent<Canvas>() && !HasCanvasAbove(*o)); o = o->Parent())
        path = o->Parent()->Name() + "/" + path;
    return path;
}

std::string SceneTreeJson(World& world) {
    json scenes = json::array();
    for (Scene* scene : world.LoadedScenes()) {
        json roots = json::array();
        for (auto& root : scene->Roots())
            if (!root->IsDestroyRequested()) roots.push_back(SceneNode(*root));
        scenes.push_back({{"name", scene->Name()}, {"roots", roots}});
    }
    return Dump({{"scenes", scenes}});
}

std::string UiTreeJson(World& world) {
    json canvases = json::array();
    for (SceneObject* root : UiRoots(world)) canvases.push_back(UiNode(*root));
    return Dump({{"canvases", canvases}});
}

}  // namespace Engine::Automation
