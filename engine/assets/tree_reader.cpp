/*
 * Loads a JSON file and turns its nodes into scene objects in two passes. ReadNode walks a node
 * and its children, sets the transform and creates the components, and ReadComponent queues each
 * component in `_pending` with its unread fields. ReadFields then fills the queued components, so
 * it must run after ReadNode has handled every root, when all objects that a field can refer to
 * exist. Errors carry the JSON pointer of the value at fault, which is built up as the walk goes
 * down.
 */
#include "engine/assets/internal/tree_reader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/internal/text_check.h"
#include "engine/core/transform.h"

namespace Engine::AssetsDetail {
namespace {

// Deeper hierarchies are certainly mistakes, and the limit keeps hostile files from exhausting the stack.
constexpr int kMaxDepth = 128;

const char* const kNodeKeys[] = {"name", "active", "layer", "position", "rotation", "scale", "components", "children"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

template <std::size_t N>
bool IsOneOf(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

template <std::size_t N>
std::string KeyList(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string StripLibraryPrefix(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

}  // namespace

Json ParseFile(const std::string& file, const std::string& displayName) {
    // Binary mode keeps the bytes unchanged, with no line-ending translation before TextProblem
    // looks at them.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "no such file");
    std::ostringstream text;
    text << in.rdbuf();
    // Checked before parsing, so a wrong encoding or an empty file gets its own message instead of
    // a JSON syntax error.
    if (std::string problem = TextProblem(text.str()); !problem.empty()) throw ContentError(displayName, "", problem);
    try {
        return Json::parse(text.str());
    } catch (const Json::exception& e) {
        throw ContentError(displayName, "", "malformed JSON: " + StripLibraryPrefix(e.what()));
    }
}

// Callers need the name to create the object before ReadNode sees the node, so the node's type is
// checked here too. The fallback serves only for a missing key; an empty string is returned as it
// is.
std::string TreeReader::NodeName(const Json& node, const std::string& pointer, const std::string& fallback) const {
    if (!node.is_object()) _reader.Fail(pointer, "expected a scene object (a JSON object), got " + JsonTypeName(node));
    auto it = node.find("name");
    if (it == node.end()) return fallback;
    if (!it->is_string()) _reader.Fail(pointer + "/name", "expected a string, got " + JsonTypeName(*it));
    return it->get<std::string>();
}

// Returns the authored "active" value, true when the key is missing. With `deferActive` the value
// is not applied and the caller must do so. This concerns only the node passed in: children are
// read with false and get their switch at once.
bool TreeReader::ReadNode(const Json& node, SceneObject& object, const std::string& at, const ChildFactory& makeChild, bool deferActive, int depth) {
    if (depth > kMaxDepth) _reader.Fail(at, "scene objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!node.is_object()) _reader.Fail(at, "expected a scene object (a JSON object), got " + JsonTypeName(node));
    // Unknown keys are refused before anything is set, so a misspelt key is an error and not a
    // silently missing value.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!IsOneOf(it.key(), kNodeKeys))
            _reader.Fail(at + "/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\" of a scene object (keys: " + KeyList(kNodeKeys) + ")");

    bool active = true;
    if (auto it = node.find("active"); it != node.end()) _reader.ReadValue(*it, Describe<bool>(), &active, at + "/active");
    // Here and for the transform values below, the setter is called only when the key is present;
    // otherwise the object keeps the value it was created with.
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = 0;
        _reader.ReadValue(*it, Describe<int>(), &layer, at + "/layer");
        object.SetLayer(layer);
    }
    Transform& t = object.GetTransform();
    if (auto it = node.find("position"); it != node.end()) {
        Vec3 p;
        _reader.ReadValue(*it, Describe<Vec3>(), &p, at + "/position");
        t.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        Quat r;
        _reader.ReadValue(*it, Describe<Quat>(), &r, at + "/rotation");
        t.SetLocalRotation(r);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vec3 s;
        _reader.ReadValue(*it, Describe<Vec3>(), &s, at + "/scale");
        t.SetLocalScale(s);
    }
    // Position, rotation and scale have to be set before this step. A component that is a
    // specialised transform deletes the one `t` refers to, so `t` must not be used from here on.
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) _reader.Fail(at + "/components", "expected an array, got " + JsonTypeName(*it));
        for (std::size_t i = 0; i < it->size(); ++i) ReadComponent((*it)[i], object, at + "/components/" + std::to_string(i));
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) _reader.Fail(at + "/children", "expected an array, got " + JsonTypeName(*it));
        // Children follow the components, so they are attached after any change of the parent's
        // transform.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string cat = at + "/children/" + std::to_string(i);
            SceneObject* child = makeChild(NodeName((*it)[i], cat, "SceneObject"), object);
            ReadNode((*it)[i], *child, cat, makeChild, false, depth + 1);
        }
    }
    // Applied last, when the components and children of this object are in place.
    if (!deferActive) object.SetActive(active);
    return active;
}

// Creates one component, or picks the object's existing transform, and queues it for ReadFields.
// Only "type" is required.
void TreeReader::ReadComponent(const Json& j, SceneObject& object, const std::string& at) {
    if (!j.is_object()) _reader.Fail(at, "expected a component (a JSON object), got " + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsOneOf(it.key(), kComponentKeys))
            _reader.Fail(at + "/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\" of a component (keys: " + KeyList(kComponentKeys) + ")");
    auto type = j.find("type");
    if (type == j.end()) _reader.Fail(at, "a component needs a \"type\"");
    if (!type->is_string()) _reader.Fail(at + "/type", "expected a class name, got " + JsonTypeName(*type));
    const std::string name = type->get<std::string>();
    // The name must be known to the class registry; the class found also supplies the field list
    // that ReadFields uses.
    const ClassInfo* cls = ClassRegistry::FindByName(name);
    if (!cls) _reader.Fail(at + "/type", "unknown component type \"" + name + "\"");

    Component* c = nullptr;
    if (cls->type == typeid(Transform)) {
        c = &object.GetTransform();  // every object already has one
    } else {
        // Kept to notice whether AddComponent replaced the transform. If it did and an earlier
        // entry such as "Transform" is already queued for the old one, that entry would point to a
        // deleted object, so the content is refused.
        Transform* before = &object.GetTransform();
        try {
            // Only InvalidOperationError becomes a content error with a position in the file;
            // other exceptions pass through unchanged.
            c = object.AddComponent(*cls);
        } catch (const InvalidOperationError&) {
            _reader.Fail(at + "/type", cls->fullName + " is not a component class that content can create");
        }
        // A specialised transform replaces (and deletes) the previous one: nothing may refer to that.
        if (&object.GetTransform() != before)
            for (const Pending& p : _pending)
                if (p.object == before) _reader.Fail(at + "/type", "an object has one transform: " + cls->fullName + " must be its only transform entry");
    }
    if (auto it = j.find("enabled"); it != j.end()) {
        bool enabled = true;
        _reader.ReadValue(*it, Describe<bool>(), &enabled, at + "/enabled");
        // A component that is not a behaviour accepts "enabled": true, which changes nothing, and
        // fails only on false.
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(enabled);
        else if (!enabled) _reader.Fail(at + "/enabled", cls->fullName + " is not a behaviour and cannot be disabled");
    }
    // Points into the parsed document instead of copying, so the document must stay alive until
    // ReadFields has run. It stays null without a "fields" key; the entry is queued all the same
    // because Placements lists every component.
    const Json* fields = nullptr;
    if (auto it = j.find("fields"); it != j.end()) fields = &*it;
    _pending.push_back({c, cls, fields, at + "/fields"});
}

// Fills components in the order they were queued: those of an object before those of its children.
// Entries without fields are skipped.
void TreeReader::ReadFields() {
    for (const Pending& p : _pending)
        if (p.fields) _reader.ReadFields(*p.fields, p.cls->AllFields(), static_cast<Object*>(p.object), p.pointer, p.cls->fullName);
}

std::vector<AssetPlacement> TreeReader::Placements() const {
    std::vector<AssetPlacement> out;
    // The pointer is that of the fields, whether or not the key exists, for example
    // "/objects/0/components/1/fields".
    for (const Pending& p : _pending) out.push_back({Handle<Object>(p.object), p.pointer});
    return out;
}

}  // namespace Engine::AssetsDetail
