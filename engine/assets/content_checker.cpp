/*
 * Walks the content folder, loads each .json file, runs the registered validators on the objects
 * read from it and gathers the outcome in a report. Scene files are read into detached trees that
 * last for one CheckFile call; other assets are loaded into the shared database and stay there.
 * Validators change objects in place, so a change is found by comparing the field values as JSON
 * before and after the run. The changes of one file are collected first and, when fixing, written
 * back in a single rewrite.
 */
#include "engine/assets/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_validators.h"
#include "engine/assets/internal/tree_reader.h"
#include "engine/core/reflection.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

using AssetsDetail::Json;

struct FileChanges {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, Json>>>> byPointer;  // fields pointer -> (field, value)
};

// A component is named by its scene object's path with the class in brackets, other objects by
// class alone; the type name stands in when the class is not reflected.
std::string Describe(const Object& o) {
    const ClassInfo* info = ClassRegistry::Of(o);
    std::string cls = info ? info->fullName : TypeName::FullOf(o);
    if (auto* c = dynamic_cast<const Component*>(&o)) return c->GetSceneObject().Path() + " (" + cls + ")";
    return cls;
}

class Checker {
public:
    Checker(bool fix, AssetDatabase& db) : _fix(fix), _db(db) {}

    void CheckFile(const std::string& path) {
        ++_report.filesChecked;
        const std::string display = ContentRoot::DisplayName(path);
        std::vector<std::unique_ptr<SceneObject>> sceneRoots;
        std::vector<AssetPlacement> placements;
        std::vector<const SceneObject*> scope;
        bool namedRoots = false;
        try {
            Json j = AssetsDetail::ParseFile(ContentRoot::FileOf(path), display);
            // A top-level "objects" key marks a scene. The parse above serves only to make this
            // choice, since both branches get their objects from the database.
            if (j.is_object() && j.contains("objects")) {
                // sceneRoots owns the trees; scope and the placements' handles refer into them, so
                // it must outlive the validation loop below.
                sceneRoots = _db.ReadSceneDetached(path, placements);
                for (auto& r : sceneRoots) scope.push_back(r.get());
                namedRoots = true;
            } else {
                Object& asset = _db.Load(path);
                placements = _db.PlacementsOf(path);
                if (auto* root = dynamic_cast<SceneObject*>(&asset)) scope.push_back(root);
            }
        } catch (const Error& e) {
            Add(ContentIssue::Kind::LoadError, path, e.what());
            return;
        }
        FileChanges changes;
        for (const AssetPlacement& p : placements) {
            Object* o = p.object.Get();
            if (!o || !ContentValidators::Applies(*o)) continue;
            Validate(path, display, *o, p.fieldsPointer, scope, namedRoots, changes);
        }
        if (!changes.byPointer.empty() && _fix) WriteBack(path, display, changes);
    }

    ContentCheckReport Take() { return std::move(_report); }

private:
    void Add(ContentIssue::Kind kind, const std::string& path, const std::string& text) {
        // A broken file is also reported by every file that refers to it: say it once.
        if (!_seen.insert(text).second) return;
        _report.issues.push_back({kind, path, text});
    }

    void Validate(const std::string& path, const std::string& display, Object& o, const std::string& pointer,
                  const std::vector<const SceneObject*>& scope, bool namedRoots, FileChanges& changes) {
        const ClassInfo* cls = ClassRegistry::Of(o);
        // References to objects are turned into names with the help of this file's roots, so they
        // can be compared and saved as JSON.
        auto names = [&](const Object* ref) { return AssetsDetail::NameReference(_db, ref, scope, namedRoots); };
        auto snapshot = [&] {
            std::vector<Json> out;
            if (cls)
                for (const FieldInfo* f : cls->AllFields()) out.push_back(AssetsDetail::WriteValue(*f->type, f->access(&o), names));
            return out;
        };
        // Must be taken before the validators run, because they modify o itself.
        const std::vector<Json> before = snapshot();
        ValidationContext context(path);
        try {
            ContentValidators::Run(o, context);
        } catch (const std::exception& e) {
            // An exception counts as an error of this object, and the comparison below still runs.
            context.Error(std::string("the check failed: ") + e.what());
        }
        for (const auto& m : context.Messages())
            Add(m.severity == ValidationSeverity::Error ? ContentIssue::Kind::Error : ContentIssue::Kind::Warning, path,
                display + ": " + pointer + (m.field.empty() ? "" : "/" + m.field) + ": " +
                    (m.severity == ValidationSeverity::Error ? "error: " : "warning: ") + Describe(o) + ": " + m.text);
        const std::vector<Json> after = snapshot();
        std::vector<std::pair<std::string, Json>> changed;
        std::string list;
        if (cls) {
            auto fields = cls->AllFields();
            // Both snapshots follow the order of AllFields, so index i is the same field in each.
            // If Hp goes from 0 to 1 and Speed from 9 to 5, list becomes "Hp = 1, Speed = 5".
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (before[i] != after[i]) {
                    changed.emplace_back(fields[i]->name, after[i]);
                    list += (list.empty() ? "" : ", ") + fields[i]->name + " = " + after[i].dump();
                }
        }
        if (changed.empty()) return;
        Add(_fix ? ContentIssue::Kind::Fixed : ContentIssue::Kind::NeedsFix, path,
            display + ": " + pointer + ": " + (_fix ? "fixed: " : "needs --fix: ") + list);
        changes.byPointer.emplace_back(pointer, std::move(changed));
    }

    void WriteBack(const std::string& path, const std::string& display, const FileChanges& changes) {
        const std::string file = ContentRoot::FileOf(path);
        try {
            Json j = AssetsDetail::ParseFile(file, display);
            for (const auto& [pointer, fields] : changes.byPointer) {
                // A missing "fields" key comes back as null and is made an empty object before
                // values are set.
                Json& target = j[Json::json_pointer(pointer)];
                if (target.is_null()) target = Json::object();
                for (const auto& [name, value] : fields) target[name] = value;
            }
            // Written beside the target so that the rename stays within one folder; the inner
            // block closes the stream before the rename.
            const std::string tmp = file + ".tmp";
            {
                std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                out << j.dump(2) << "\n";
                if (!out) throw ContentError(display, "", "cannot write the fixed file");
            }
            fs::rename(tmp, file);  // whole file or nothing
        } catch (const std::exception& e) {
            // LoadError makes Ok() false even though the changes were already listed as Fixed.
            Add(ContentIssue::Kind::LoadError, path, display + ": cannot write fixes: " + e.what());
        }
    }

    bool _fix;
    AssetDatabase& _db;
    ContentCheckReport _report;
    std::set<std::string> _seen;
};

}  // namespace

bool ContentCheckReport::Ok() const {
    return Count(ContentIssue::Kind::LoadError) == 0 && Count(ContentIssue::Kind::Error) == 0 && Count(ContentIssue::Kind::NeedsFix) == 0;
}

int ContentCheckReport::Count(ContentIssue::Kind kind) const {
    return static_cast<int>(std::count_if(issues.begin(), issues.end(), [&](const ContentIssue& i) { return i.kind == kind; }));
}

ContentCheckReport ContentChecker::Run(bool fix) {
    // This database is destroyed on return; the report holds only text, kinds and a count, so
    // nothing in it dangles.
    AssetDatabase db;
    return Run(fix, db);
}

ContentCheckReport ContentChecker::Run(bool fix, AssetDatabase& db) {
    const fs::path root = ContentRoot::Get();
    std::vector<std::string> paths;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path().lexically_relative(root).generic_string());
    // Directory order is unspecified. Sorting keeps the report order stable and decides which file
    // a repeated message is listed under.
    std::sort(paths.begin(), paths.end());
    Checker checker(fix, db);
    for (const auto& p : paths) checker.CheckFile(p);
    return checker.Take();
}

}  // namespace Engine
