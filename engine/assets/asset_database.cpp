/*
 * Loads content files on demand, caches the objects under normalised paths and converts between
 * textual references and pointers. Load answers from the cache or calls LoadNow, which picks an
 * importer by extension or, for JSON, the configuration or template loader. The JSON loaders put
 * their object in the cache before reading its fields, and a field may name another asset, so
 * loads nest. The depth counter and the transaction list make the outermost load the unit of
 * failure: if it throws, the assets adopted during it are dropped.
 */
#include "engine/assets/asset_database.h"

#include <filesystem>

#include "engine/assets/internal/tree_reader.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/transform.h"

namespace fs = std::filesystem;

namespace Engine {

using AssetsDetail::Json;
using AssetsDetail::JsonReader;
using AssetsDetail::TreeReader;

// Held by pointer in the cache, so a reference to the placements stays good while nested loads add
// other entries.
struct AssetDatabase::Entry {
    std::unique_ptr<Object> owned;
    std::vector<AssetPlacement> placements;
};

namespace {

// Created on first use, so registration works however early it runs; all databases share this
// table.
std::map<std::string, AssetDatabase::Importer>& Importers() {
    static std::map<std::string, AssetDatabase::Importer> importers;
    return importers;
}

// Works on the text alone, without touching the disk: "a/./b/../c.json" becomes "a/c.json", so
// both spellings share one cache entry.
std::string Normalise(const std::string& path) { return fs::path(path).lexically_normal().generic_string(); }

// Captures the caller's root variable by reference, because the resolver is built before the tree
// exists. The variable must outlive the lookup, and until LoadTree sets it every path finds
// nothing.
AssetsDetail::ScopeLookup TemplateScope(SceneObject*& root) {
    return [&root](const std::string& path) -> SceneObject* {
        if (!root) return nullptr;
        if (path.empty()) return root;
        Transform* t = root->GetTransform().Find(path);
        return t ? &t->GetSceneObject() : nullptr;
    };
}

}  // namespace

namespace AssetsDetail {

struct DatabaseAccess {
    static Object& LoadConfig(AssetDatabase& db, const std::string& path, const Json& j, const JsonReader& reader) {
        static const char* const keys[] = {"type", "fields"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != keys[0] && it.key() != keys[1])
                reader.Fail("/" + PointerToken(it.key()), "unknown key \"" + it.key() + "\" of a configuration asset (keys: type, fields)");
        // Indexing a const object requires the key to be present; LoadNow chooses this loader only
        // when it is.
        const Json& type = j["type"];
        if (!type.is_string()) reader.Fail("/type", "expected a class name, got " + JsonTypeName(type));
        const ClassInfo* cls = ClassRegistry::FindByName(type.get<std::string>());
        if (!cls) reader.Fail("/type", "unknown asset type \"" + type.get<std::string>() + "\"");
        if (!cls->create) reader.Fail("/type", cls->fullName + " is abstract");
        std::unique_ptr<Object> object(cls->create());
        if (dynamic_cast<Component*>(object.get()))
            reader.Fail("/type", cls->fullName + " is a component: it belongs in a template's \"components\"");
        object->SetName(fs::path(path).stem().string());
        Object* raw = object.get();
        // Adopted before its fields are read, so a reference leading back to this file finds the
        // object in the cache instead of loading it again without end.
        auto& placements = db.Adopt(path, std::move(object));
        placements.push_back({Handle<Object>(raw), "/fields"});
        if (auto it = j.find("fields"); it != j.end()) reader.ReadFields(*it, cls->AllFields(), raw, "/fields", cls->fullName);
        return *raw;
    }

    static Object& LoadTree(AssetDatabase& db, const std::string& path, const Json& j, const JsonReader& reader, SceneObject*& scope) {
        TreeReader tree(reader);
        auto root = SceneObject::CreateDetached(tree.NodeName(j, "", fs::path(path).stem().string()));
        SceneObject* raw = root.get();
        // The parent takes ownership at once; the reader works with a borrowed pointer.
        auto detachedChild = [](const std::string& name, SceneObject& parent) {
            auto child = SceneObject::CreateDetached(name);
            SceneObject* c = child.get();
            World::AdoptChild(parent, std::move(child));
            return c;
        };
        // All nodes are built before any field is read, so a "#" reference may point to an object
        // declared later in the file.
        tree.ReadNode(j, *raw, "", detachedChild, false);
        auto& placements = db.Adopt(path, std::move(root));
        // The scope has to be set before ReadFields, which resolves "#" paths through it.
        scope = raw;
        tree.ReadFields();
        placements = tree.Placements();
        return *raw;
    }
};

// The result refers to the database and the reader, so both must outlive it. The failing branches
// count on Fail not returning.
RefResolve MakeResolver(AssetDatabase& db, const JsonReader& reader, ScopeLookup scope) {
    return [&db, &reader, scope = std::move(scope)](const std::string& text, const TypeDesc& type, const std::string& at) -> Object* {
        const std::string target = RefTargetName(type);
        if (text.rfind("asset:", 0) == 0) {
            const std::string path = text.substr(6);
            if (!AssetDatabase::Exists(path)) reader.Fail(at, "no asset \"" + path + "\"");
            // A field that wants a component can name a template: Pick then takes the fitting
            // component of its root.
            Object* picked = AssetDatabase::Pick(db.Load(path), type.accepts);
            if (!picked) reader.Fail(at, "asset \"" + path + "\" holds no " + target);
            return picked;
        }
        if (!text.empty() && text[0] == '#') {
            const std::string path = text.substr(1);
            SceneObject* o = scope ? scope(path) : nullptr;
            if (!o) reader.Fail(at, "no object \"" + path + "\"");
            // The object itself is tried first, then its components in order; the first fit wins.
            if (type.accepts(o)) return o;
            for (const auto& c : o->Components())
                if (type.accepts(c.get())) return c.get();
            reader.Fail(at, "object \"" + path + "\" has no " + target);
        }
        reader.Fail(at, "\"" + text + "\" is not a reference (write \"asset:<path>\", \"#<path>\" or null)");
    };
}

// Writes the text MakeResolver reads. A component is named by its object's path, so the field's
// type has to pick it out again. An object under none of the roots is tried as an asset, and the
// result is null if that fails too.
Json NameReference(const AssetDatabase& db, const Object* object, const std::vector<const SceneObject*>& roots, bool namedRoots) {
    if (!object) return Json();
    const SceneObject* so = dynamic_cast<const SceneObject*>(object);
    if (auto* c = dynamic_cast<const Component*>(object)) so = &c->GetSceneObject();
    if (so) {
        const SceneObject* top = so;
        while (top->Parent()) top = top->Parent();
        for (const SceneObject* r : roots) {
            if (r != top) continue;
            std::string rel;
            // Built from the object upward: Blade in Hand in Hero gives "#Hand/Blade", or
            // "#Hero/Hand/Blade" with named roots. The root itself gives "#" without them.
            for (const SceneObject* o = so; o != top; o = o->Parent()) rel = o->Name() + (rel.empty() ? "" : "/" + rel);
            if (namedRoots) rel = top->Name() + (rel.empty() ? "" : "/" + rel);
            return "#" + rel;
        }
    }
    std::string path = db.PathOf(object);
    return path.empty() ? Json() : Json("asset:" + path);
}

}  // namespace AssetsDetail

AssetDatabase::AssetDatabase() = default;
AssetDatabase::AssetDatabase(Runtime&) {}
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() { return Runtime::Current().Service<AssetDatabase>(); }

bool AssetDatabase::Exists(const std::string& path) {
    // Only a path outside the folder is "no such asset"; a missing content folder propagates.
    const std::string normal = Normalise(path);
    if (!ContentRoot::IsInside(normal)) return false;
    std::error_code ec;
    return fs::is_regular_file(ContentRoot::FileOf(normal), ec);
}

// Looks at the asset and its root's components only; child objects are not searched.
Object* AssetDatabase::Pick(Object& asset, bool (*accepts)(Object*)) {
    if (accepts(&asset)) return &asset;
    if (auto* root = dynamic_cast<SceneObject*>(&asset))
        for (const auto& c : root->Components())
            if (accepts(c.get())) return c.get();
    return nullptr;
}

std::vector<AssetPlacement>& AssetDatabase::Adopt(const std::string& path, std::unique_ptr<Object> owned) {
    auto entry = std::make_unique<Entry>();
    entry->owned = std::move(owned);
    auto& placements = entry->placements;
    _assets[path] = std::move(entry);
    // Noted so that a failure of the outermost load can remove this entry again.
    _transaction.push_back(path);
    return placements;
}

Object& AssetDatabase::Load(const std::string& rawPath) {
    const std::string path = Normalise(rawPath);
    // This may be an asset whose own load is still in progress, with fields not yet read.
    if (auto it = _assets.find(path); it != _assets.end()) return *it->second->owned;
    ++_depth;
    try {
        Object& asset = LoadNow(path);
        // A nested success stays on the list. If A loads B and then fails on a later field, B goes
        // too, since it may already point to A.
        if (--_depth == 0) _transaction.clear();
        return asset;
    } catch (...) {
        if (--_depth == 0) {
            // Nothing of a failed load stays: later entries may refer to earlier ones, so go backward.
            for (auto it = _transaction.rbegin(); it != _transaction.rend(); ++it) _assets.erase(*it);
            _transaction.clear();
        }
        throw;
    }
}

Object& AssetDatabase::LoadNow(const std::string& path) {
    const std::string display = ContentRoot::DisplayName(path);
    const std::string file = ContentRoot::FileOf(path);
    const std::string ext = fs::path(path).extension().string();
    if (ext != ".json") {
        auto it = Importers().find(ext);
        if (it == Importers().end()) throw ContentError(display, "", "no importer for \"" + ext + "\" files");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) throw ContentError(display, "", "no such file");
        std::unique_ptr<Object> made = it->second(file, display);
        if (!made) throw ContentError(display, "", "the importer made nothing");
        made->SetName(fs::path(path).stem().string());
        Object* raw = made.get();
        Adopt(path, std::move(made)).push_back({Handle<Object>(raw), ""});
        return *raw;
    }
    Json j = AssetsDetail::ParseFile(file, display);
    SceneObject* scope = nullptr;
    // Made in two steps because the resolver refers to the very reader that stores it: the
    // variable must exist first, and assigning to it keeps its address.
    JsonReader reader(display, nullptr);
    reader = JsonReader(display, AssetsDetail::MakeResolver(*this, reader, TemplateScope(scope)));
    if (!j.is_object()) reader.Fail("", "expected a JSON object at the top level, got " + AssetsDetail::JsonTypeName(j));
    if (j.contains("objects")) reader.Fail("", "is a scene: scenes are loaded by name (World::LoadScene)");
    if (j.contains("type")) return AssetsDetail::DatabaseAccess::LoadConfig(*this, path, j, reader);
    return AssetsDetail::DatabaseAccess::LoadTree(*this, path, j, reader, scope);
}

std::string AssetDatabase::PathOf(const Object* object) const {
    if (!object) return {};
    const Object* root = object;
    // A component on a parentless object stands for the whole asset, matching what Pick hands out.
    // Children and their components match no entry and give "".
    if (auto* c = dynamic_cast<const Component*>(object); c && !c->GetSceneObject().Parent()) root = &c->GetSceneObject();
    for (const auto& [path, entry] : _assets)
        if (entry->owned.get() == root) return path;
    return {};
}

// The reference lasts only as long as the asset stays in the cache.
const std::vector<AssetPlacement>& AssetDatabase::PlacementsOf(const std::string& path) const {
    auto it = _assets.find(Normalise(path));
    if (it == _assets.end()) throw KeyNotFoundError("The asset \"" + path + "\" is not loaded.");
    return it->second->placements;
}

std::vector<std::string> AssetDatabase::LoadedPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, entry] : _assets) out.push_back(path);
    return out;
}

// The extension includes its dot, as LoadNow looks it up; registering one again replaces the
// earlier importer.
void AssetDatabase::RegisterImporter(const std::string& extension, Importer importer) { Importers()[extension] = std::move(importer); }

void AssetDatabase::ReportFailure(const std::exception& e) {
    Log::Error(e.what());
    // Without a current runtime the log entry is the only report.
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Loop().Fail(e.what());
}

}  // namespace Engine
