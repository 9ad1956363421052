#pragma once
// A temporary content folder (named "content", so messages read as they do for the real one) and
// the reflected classes the asset tests author content for.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/core/reflection.h"
#include "tests/support/engine_test.h"

namespace AssetTest {

enum class Kind { None = -1, Regular = 0, Fast = 1, Big = 2, Boss = 3 };
ENGINE_REFLECTED_ENUM(Kind)

struct Pair {
    ENGINE_REFLECTED_RECORD(Pair)
    int x = 0;
    int y = 0;
    bool operator==(const Pair&) const = default;
};

/// Holds one value and is described as a wrapper, like an observable value.
template <class T>
struct Boxed {
    T value{};
};

struct Row {
    ENGINE_REFLECTED_RECORD(Row)
    int health = 0;
    float speed = 0;
    Boxed<Engine::Color> tint;
};

/// A shared asset (a material-like object): one colour.
class Paint : public Engine::Object {
    ENGINE_REFLECTED(Paint)
public:
    Engine::Color colour = Engine::Color::White();
};

class Turret : public Engine::Behaviour {
    ENGINE_REFLECTED(Turret)
public:
    float range = 1;
    Engine::Handle<Engine::Transform> muzzle;
    Engine::Handle<Paint> paint;
    int createdSeenRange = -1;  // what WhenCreated saw: fields are wired before hooks run

protected:
    void WhenCreated() override { createdSeenRange = static_cast<int>(range); }
};

/// Sets another object's switch when enabled, as a manager that hides the object it owns does.
class Switcher : public Engine::Behaviour {
    ENGINE_REFLECTED(Switcher)
public:
    Engine::Handle<Engine::SceneObject> target;
    bool show = false;

protected:
    void WhenEnabled() override {
        if (target) target->SetActive(show);
    }
};

/// Every field kind content can write.
class Everything : public Engine::Behaviour {
    ENGINE_REFLECTED(Everything)
public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Kind kind = Kind::None;
    Engine::Vec2 offset;
    Engine::Vec3 spot;
    Engine::Color colour;
    Pair interval;
    std::vector<int> numbers;
    std::vector<Row> rows;
    std::map<Kind, Engine::Color> byKind;
    Boxed<int> observed;
    Engine::Handle<Engine::SceneObject> self;
    Engine::Handle<Turret> turret;
    Engine::Handle<Paint> paint;
    Engine::Handle<Engine::SceneObject> otherTemplate;
};

/// A configuration asset.
class Settings : public Engine::Object {
    ENGINE_REFLECTED(Settings)
public:
    Pair interval;
    std::vector<Engine::Handle<Engine::SceneObject>> levels;
    Engine::Handle<Turret> turretTemplate;
    Engine::Handle<Settings> next;
    std::vector<Row> rows;
};

/// A specialised transform, as the UI's rectangle transform is.
class Panel : public Engine::Transform {
    ENGINE_REFLECTED(Panel)
public:
    Engine::Vec2 size;
};

class ContentTest : public Testing::EngineTest {
protected:
    ContentTest();
    ~ContentTest() override;
    /// Writes a file under the temporary content folder.
    void Write(const std::string& path, const std::string& text);
    std::string Read(const std::string& path) const;
    Engine::AssetDatabase& Db() { return runtime.Service<Engine::AssetDatabase>(); }
    std::filesystem::path root;

private:
    std::filesystem::path _tmp;
};

}  // namespace AssetTest

template <class T>
struct Engine::HasOwnDescriber<AssetTest::Boxed<T>> : std::true_type {};

template <class T>
struct Engine::Describer<AssetTest::Boxed<T>> {
    static TypeDesc Make() {
        auto d = Detail::Base<AssetTest::Boxed<T>>(ValueKind::Wrapper, "boxed<" + Describe<T>().name + ">");
        d.element = &Describe<T>();
        d.load = [](const void* w, void* out) { *static_cast<T*>(out) = static_cast<const AssetTest::Boxed<T>*>(w)->value; };
        d.store = [](void* w, const void* in) { static_cast<AssetTest::Boxed<T>*>(w)->value = *static_cast<const T*>(in); };
        return d;
    }
};
