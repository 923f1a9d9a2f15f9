#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/tiled/TiledMap.h"

namespace engine {

// Builds scene objects from the objects of a Tiled map by their class, through one registry
// to which each part of a game adds its own classes. A class lists the custom properties it
// takes; an object of a class the registry lacks, or with a property its class does not
// list (or of another type), is an error, never silently ignored.
//
// World space: one world unit per map tile, y up; a map pixel (px, py) lies at
// (px / tileWidth, −py / tileHeight). Rotations turn from Tiled's clockwise to counter-clockwise.

struct TiledPropertyRule {
    std::string name;
    TiledProperty::Type type = TiledProperty::Type::String;
    bool required = false;
    double min = -1e300;                    // Int, Float: the least value allowed
    std::vector<std::string> targetClasses; // Object: the classes it may name (any when empty)
    // Int, Float: the greatest value allowed; a Float is read as a float, so never beyond its range.
    double max = 3.4e38;
};

class TiledObjectBuild;

struct TiledClass {
    std::string name;                          // the object's class ("type" in Tiled 1.8)
    std::vector<TiledPropertyRule> properties; // every property it may carry
    // Makes the object (checked before: `make` reports no authoring errors). It may return
    // nullptr when it makes nothing another object could link to.
    std::function<GameObject*(TiledObjectBuild&)> make;
    // Checks beyond the property rules (a list written in a string); the build has no scene here.
    std::function<void(TiledObjectBuild&)> check = {};
};

class TiledClassRegistry {
public:
    // A class name may be added once (a fault of the game's own code otherwise).
    void add(TiledClass c);
    const TiledClass* find(const std::string& name) const;
    std::vector<std::string> names() const;

    // A property every class takes beside its own (a marker a game reads from any object),
    // checked by its rule and, on each object carrying it, by `check`. Added once.
    void addSharedProperty(TiledPropertyRule rule, std::function<void(TiledObjectBuild&)> check = {});
    // The rule of `name` for class `c`: its own, else a shared one; nullptr when it takes none.
    const TiledPropertyRule* rule(const TiledClass& c, const std::string& name) const;
    // Runs the checks of the shared properties the object carries.
    void checkShared(TiledObjectBuild& build) const;
    // The rules of the shared properties, in the order they were added.
    std::vector<TiledPropertyRule> sharedRules() const;

private:
    struct Shared {
        TiledPropertyRule rule;
        std::function<void(TiledObjectBuild&)> check;
    };
    std::map<std::string, TiledClass> classes_;
    std::vector<Shared> shared_;
};

// What a class's `make` is told about the map object it builds, and how it asks for links.
class TiledObjectBuild {
public:
    TiledObjectBuild(Scene* scene, const TiledMap& map, const TiledLayer& layer, const TiledObject& object,
                     std::vector<std::string>& errors);

    // The scene being built; a fault to ask while only checking.
    Scene& scene() const {
        assert(scene_ && "no scene while checking");
        return *scene_;
    }
    const TiledMap& map() const { return *map_; }
    const TiledLayer& layer() const { return *layer_; }
    const TiledObject& object() const { return *object_; }

    // World centre of the object's shape (a point: the point itself).
    Vec2 position() const;
    // World size of its rectangle or ellipse; zero for a point.
    Vec2 size() const;
    // Degrees counter-clockwise.
    float rotation() const;
    // Polygon points in world units, relative to the object's position (x, y), y up.
    std::vector<Vec2> polygon() const;

    // Property values, or `fallback` when the object does not carry the property.
    int integer(const std::string& name, int fallback) const;
    float number(const std::string& name, float fallback) const;
    bool flag(const std::string& name, bool fallback) const;
    std::string text(const std::string& name, const std::string& fallback = {}) const;
    bool has(const std::string& name) const { return object_->properties.find(name) != nullptr; }

    // After every object is built, calls `use` with the object the reference property `name`
    // names; an error if it names none (or one that built nothing) and `required` is set.
    void link(const std::string& name, std::function<void(GameObject&)> use, bool required = true);

    // Records an authoring error about this object (file and object id are added).
    void error(const std::string& what);
    int errorCount() const { return errors_; }

    // --- used by buildTiledObjects ------------------------------------------------------
    struct Link {
        std::string property;
        int target = 0;
        bool required = true;
        std::function<void(GameObject&)> use;
    };
    std::vector<Link>& links() { return links_; }

private:
    Scene* scene_;
    const TiledMap* map_;
    const TiledLayer* layer_;
    const TiledObject* object_;
    std::vector<std::string>* out_;
    int errors_ = 0;
    std::vector<Link> links_;
};

// The place of an object in messages: "FILE: object ID "NAME" (class)".
std::string tiledObjectPlace(const TiledMap& map, const TiledObject& object);

// Checks every object of the map against `registry` without building anything: its class is
// known, its properties are listed with their types and bounds, required ones present,
// references name objects of the classes allowed. False with every error found.
bool checkTiledObjects(const TiledMap& map, const TiledClassRegistry& registry, std::vector<std::string>& errors);

// Builds every object of a checked map through `registry`, then resolves their links.
// `built` receives each map object id with the scene object made for it.
bool buildTiledObjects(Scene& scene, const TiledMap& map, const TiledClassRegistry& registry,
                       std::vector<std::string>& errors, std::map<int, ObjectRef>* built = nullptr);

}  // namespace engine
