#pragma once
// Private to the assets module: reading scene-object trees (templates and scenes) from JSON in two
// passes. Pass one creates every object and component; pass two reads the fields, so references
// to any object of the tree ("#Turret/Muzzle") resolve whatever their order in the file.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/internal/json_codec.h"

namespace Engine::AssetsDetail {

/// Creates a child object named `name` under `parent` (detached for templates, in the world for scenes).
using ChildFactory = std::function<SceneObject*(const std::string& name, SceneObject& parent)>;

class TreeReader {
public:
    explicit TreeReader(const JsonReader& reader) : _reader(reader) {}

    /// The node's "name" (or `fallback` when absent).
    std::string NodeName(const Json& node, const std::string& pointer, const std::string& fallback) const;
    /// Pass one for `node` applied to `object` and its children. Returns the authored active state;
    /// it is applied at once unless `deferActive` (scene roots activate after pass two).
    bool ReadNode(const Json& node, SceneObject& object, const std::string& pointer, const ChildFactory& makeChild, bool deferActive, int depth = 0);
    /// Pass two: every component's fields.
    void ReadFields();
    std::vector<AssetPlacement> Placements() const;

private:
    struct Pending {
        Object* object;
        const ClassInfo* cls;
        const Json* fields;
        std::string pointer;
    };
    void ReadComponent(const Json& j, SceneObject& object, const std::string& pointer);
    const JsonReader& _reader;
    std::vector<Pending> _pending;
};

/// Resolves "#<path>" inside `scope`: "#" is the root, "#A/B" a descendant. For scenes `scope`
/// returns the root named by the path's first part. nullptr when absent.
using ScopeLookup = std::function<SceneObject*(const std::string& path)>;

/// The resolver of reference fields for one file: "asset:<path>" through `db`, "#<path>" in `scope`.
RefResolve MakeResolver(AssetDatabase& db, const JsonReader& reader, ScopeLookup scope);
/// The JSON text of a reference as content writes it: "#<path>" for objects under one of `roots`
/// (a scene's paths start with the root's name, a template's below its root), else "asset:<path>".
Json NameReference(const AssetDatabase& db, const Object* object, const std::vector<const SceneObject*>& roots, bool namedRoots);

/// The text of a file parsed as JSON; ContentError for a missing file or malformed text.
Json ParseFile(const std::string& file, const std::string& displayName);

}  // namespace Engine::AssetsDetail
