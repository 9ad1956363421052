#pragma once
// Assets by content path, loaded once and shared. Every asset is an Engine::Object owned by the
// database: configuration assets (reflected Objects that are not components), templates (detached
// scene-object trees that World::Instantiate clones) and whatever registered importers make.
// Handles to assets stay valid for the database's lifetime.
//
// Content paths are relative to ContentRoot ("templates/bots/Fast.json"); resources are found by
// name under "resources/", scenes by name under "scenes/<Name>.json". File shapes: docs/CONTENT.md.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/content_root.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace Engine {

namespace AssetsDetail { struct DatabaseAccess; }
class Runtime;
class World;

/// Where a reflected object of an asset file was read from: the JSON pointer of its "fields".
struct AssetPlacement {
    Handle<Object> object;
    std::string fieldsPointer;
};

class AssetDatabase {
public:
    AssetDatabase();
    /// As a runtime service (Runtime::Service<AssetDatabase>()).
    explicit AssetDatabase(Runtime& runtime);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The database of the current runtime.
    static AssetDatabase& Current();

    /// The asset at a content path, loaded on first use; throws ContentError (nothing stays loaded
    /// from a failed load).
    Object& Load(const std::string& path);
    /// The same, checked to be a T. For a template, T = SceneObject gives its root and a component
    /// class gives that component of the root.
    template <class T>
    T& Load(const std::string& path) {
        Object& asset = Load(path);
        if (T* t = dynamic_cast<T*>(Pick(asset, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }))) return *t;
        const ClassInfo* cls = ClassRegistry::Find(typeid(T));
        throw ContentError(ContentRoot::DisplayName(path), "", "is not a " + (cls ? cls->fullName : TypeName::Full<T>()));
    }
    /// The root of a template.
    SceneObject& LoadTemplate(const std::string& path) { return Load<SceneObject>(path); }
    /// For the game's own loads: a ContentError is logged and fails the current runtime's loop
    /// (content the game needs is broken: the run stops and reports it), and nullptr is returned.
    template <class T>
    T* TryLoad(const std::string& path) {
        try {
            return &Load<T>(path);
        } catch (const Error& e) {
            ReportFailure(e);
            return nullptr;
        }
    }
    /// The resource `name` ("resources/<name>.json"): nullptr when there is no such file; a file
    /// that does not load is reported as TryLoad does and also gives nullptr.
    template <class T>
    T* LoadResource(const std::string& name) {
        const std::string path = ResourcePath(name);
        return Exists(path) ? TryLoad<T>(path) : nullptr;
    }
    static std::string ResourcePath(const std::string& name) { return "resources/" + name + ".json"; }
    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
    /// True when the content file exists.
    static bool Exists(const std::string& path);

    bool IsLoaded(const std::string& path) const { return _assets.count(path) != 0; }
    /// The content path of a loaded asset (or of a component on a template's root), "" otherwise.
    std::string PathOf(const Object* object) const;
    /// The reflected objects of a loaded asset and where their fields are in its file.
    const std::vector<AssetPlacement>& PlacementsOf(const std::string& path) const;
    std::vector<std::string> LoadedPaths() const;

    /// Builds scenes/<name>.json into the world's active scene. Objects are wired completely before
    /// any behaviour hook runs; a failure destroys what was built and throws ContentError.
    void BuildScene(const std::string& name, World& world);
    /// Reads a scene file into detached trees (the content checker), with their placements.
    std::vector<std::unique_ptr<SceneObject>> ReadSceneDetached(const std::string& path, std::vector<AssetPlacement>& placements);
    /// Makes World::LoadScene build scenes from content.
    void InstallSceneLoader(World& world);

    /// Makes an asset from a file whose extension is not ".json" (WAV sounds, PNG pictures...).
    using Importer = std::function<std::unique_ptr<Object>(const std::string& file, const std::string& displayName)>;
    static void RegisterImporter(const std::string& extension, Importer importer);

    /// Reports a failed game load: logged, and the current runtime's MainLoop::Fail.
    static void ReportFailure(const std::exception& e);

    /// The asset itself when `accepts` takes it, else the first component of a template's root that
    /// it takes, else nullptr.
    static Object* Pick(Object& asset, bool (*accepts)(Object*));

private:
    struct Entry;
    friend struct AssetsDetail::DatabaseAccess;
    Object& LoadNow(const std::string& path);
    /// Takes ownership of a new asset before its fields are read, so that references back to it
    /// (cycles) resolve; returns the placements list to fill.
    std::vector<AssetPlacement>& Adopt(const std::string& path, std::unique_ptr<Object> owned);

    std::map<std::string, std::unique_ptr<Entry>> _assets;
    std::vector<std::string> _transaction;  // paths first loaded by the outermost Load in progress
    int _depth = 0;
};

}  // namespace Engine
