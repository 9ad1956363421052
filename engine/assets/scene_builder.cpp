// Scenes: content files of root objects, built into the world by name.
#include <cstdint>
#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/assets/internal/tree_reader.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace Engine {

using AssetsDetail::Json;
using AssetsDetail::JsonReader;
using AssetsDetail::TreeReader;

namespace {

// "#Root/Child" in a scene: the first part names a root object.
AssetsDetail::ScopeLookup SceneScope(const std::vector<SceneObject*>& roots) {
    // The lookup keeps a reference to the vector, not a copy, so it finds roots that are added
    // after it is made. The vector must therefore outlive every reader that uses the lookup; both
    // callers declare it before their reader.
    return [&roots](const std::string& path) -> SceneObject* {
        const auto slash = path.find('/');
        // Without a slash `find` gives npos and the whole path is the root's name. "Root/A/B"
        // gives "Root" here and "A/B" for the transform search.
        const std::string first = path.substr(0, slash);
        // Among roots of the same name the first in file order wins. If the rest of the path is
        // missing under it, the result is null and later roots of that name are not tried.
        for (SceneObject* r : roots) {
            if (!r || r->Name() != first) continue;
            if (slash == std::string::npos) return r;
            Transform* t = r->GetTransform().Find(path.substr(slash + 1));
            return t ? &t->GetSceneObject() : nullptr;
        }
        return nullptr;
    };
}

// Checks the file's top level and returns its "objects" array.
const Json& SceneObjects(const Json& j, const JsonReader& reader) {
    // The code below each check uses the value as already checked, so it relies on Fail not
    // returning.
    if (!j.is_object()) reader.Fail("", "expected a JSON object at the top level, got " + AssetsDetail::JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "objects")
            reader.Fail("/" + AssetsDetail::PointerToken(it.key()), "unknown key \"" + it.key() + "\" of a scene (keys: name, objects)");
    auto it = j.find("objects");
    if (it == j.end()) reader.Fail("", "a scene needs \"objects\" (an array of root objects)");
    if (!it->is_array()) reader.Fail("/objects", "expected an array, got " + AssetsDetail::JsonTypeName(*it));
    // This is a reference into `j`, so the parsed document must stay alive while the array is
    // used.
    return *it;
}

}  // namespace

// Creates all objects and components first and reads component fields second, so a field may refer
// to an object that stands later in the file. If either pass throws, the roots made so far are
// destroyed and the error goes on to the caller.
void AssetDatabase::BuildScene(const std::string& name, World& world) {
    const std::string path = ScenePath(name);
    const std::string display = ContentRoot::DisplayName(path);
    if (!Exists(path)) throw ContentError(display, "", "no scene named \"" + name + "\"");
    Json j = AssetsDetail::ParseFile(ContentRoot::FileOf(path), display);
    std::vector<SceneObject*> roots;
    // MakeResolver needs a reader as an argument, so one without a resolver is made first and the
    // same variable is then assigned the complete one.
    JsonReader reader(display, nullptr);
    reader = JsonReader(display, AssetsDetail::MakeResolver(*this, reader, SceneScope(roots)));
    const Json& objects = SceneObjects(j, reader);

    TreeReader tree(reader);
    // Handles are used because a root can be gone by the time it is looked at again; each use
    // below checks for null. `active` holds the authored switch of the root at the same index.
    std::vector<Handle<SceneObject>> built;
    std::vector<bool> active;
    auto inWorld = [&world](const std::string& childName, SceneObject& parent) { return world.CreateObject(childName, &parent.GetTransform()); };
    try {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const std::string at = "/objects/" + std::to_string(i);
            SceneObject* root = world.CreateObject(tree.NodeName(objects[i], at, "SceneObject"));
            // Built inactive: no behaviour hook runs before every field of the scene is read.
            root->SetActive(false);
            roots.push_back(root);
            // Recorded before its node is read, so a root whose node fails halfway is still
            // destroyed by the catch block.
            built.emplace_back(root);
            active.push_back(tree.ReadNode(objects[i], *root, at, inWorld, true));
        }
        tree.ReadFields();
    } catch (...) {
        for (auto& h : built)
            if (SceneObject* o = h.Get()) world.DestroyImmediate(o);
        throw;
    }
    // Switched on in order. A behaviour of an earlier root may set a later root's switch while it
    // starts (a manager hiding the object it owns); that decision stands over the authored one.
    std::vector<std::uint32_t> writes;
    // All counts are taken before the first root is switched on. If root 0 then writes the switch
    // of root 2, the count of root 2 no longer equals writes[2] and its authored value is skipped.
    for (auto& h : built) writes.push_back(h.Get() ? h.Get()->ActiveWrites() : 0);
    for (std::size_t i = 0; i < built.size(); ++i)
        if (SceneObject* o = built[i].Get(); o && o->ActiveWrites() == writes[i]) o->SetActive(active[i]);
}

// Runs the same two passes as BuildScene without a world. `out` owns the roots, so a failure frees
// them with no catch block. ReadNode applies the active switches itself here, because nothing is
// deferred.
std::vector<std::unique_ptr<SceneObject>> AssetDatabase::ReadSceneDetached(const std::string& path, std::vector<AssetPlacement>& placements) {
    const std::string display = ContentRoot::DisplayName(path);
    Json j = AssetsDetail::ParseFile(ContentRoot::FileOf(path), display);
    std::vector<SceneObject*> roots;
    JsonReader reader(display, nullptr);
    reader = JsonReader(display, AssetsDetail::MakeResolver(*this, reader, SceneScope(roots)));
    const Json& objects = SceneObjects(j, reader);
    TreeReader tree(reader);
    std::vector<std::unique_ptr<SceneObject>> out;
    auto detachedChild = [](const std::string& childName, SceneObject& parent) {
        auto child = SceneObject::CreateDetached(childName);
        // Taken before the move, which leaves `child` empty.
        SceneObject* c = child.get();
        World::AdoptChild(parent, std::move(child));
        return c;
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string at = "/objects/" + std::to_string(i);
        out.push_back(SceneObject::CreateDetached(tree.NodeName(objects[i], at, "SceneObject")));
        // The raw pointer stays valid when `out` grows, since only the owning pointers move and
        // not the objects.
        roots.push_back(out.back().get());
        tree.ReadNode(objects[i], *out.back(), at, detachedChild, false);
    }
    tree.ReadFields();
    // Assigned only after every field was read, so a failed read leaves the caller's vector as it
    // was.
    placements = tree.Placements();
    return out;
}

void AssetDatabase::InstallSceneLoader(World& world) {
    // The loader captures this database by pointer, so the database must live as long as the world
    // can call the loader.
    world.SetSceneLoader([this](const std::string& name, World& w) { BuildScene(name, w); });
}

}  // namespace Engine
