/*
 * Turns the objects of a loaded Tiled map into scene objects, with a separate pass that checks
 * them and builds nothing. Both passes wrap each map object in a TiledObjectBuild, which converts
 * coordinates, reads properties and appends errors to the caller's list. Run checkTiledObjects
 * first: building repeats only the class lookup and takes property types and bounds as settled.
 * Building calls each class's make, which may queue links, and resolves them once every object has
 * been handled, so a reference may point forward in the map.
 */
#include "engine/tiled/TiledObjectBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/core/Quote.h"

namespace engine {

void TiledClassRegistry::add(TiledClass c) {
    // With asserts compiled out, a second class of the same name replaces the first.
    assert(!classes_.count(c.name) && "a map class registered twice");
    std::string name = c.name;
    classes_[name] = std::move(c);
}

// The pointer stays good when more classes are added, since std::map does not move its elements.
const TiledClass* TiledClassRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

std::vector<TiledPropertyRule> TiledClassRegistry::sharedRules() const {
    std::vector<TiledPropertyRule> out;
    for (const Shared& s : shared_) out.push_back(s.rule);
    return out;
}

// Sorted by name, the map's key order, not in the order of registration.
std::vector<std::string> TiledClassRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : classes_) out.push_back(n);
    return out;
}

void TiledClassRegistry::addSharedProperty(TiledPropertyRule rule, std::function<void(TiledObjectBuild&)> check) {
    [[maybe_unused]] const bool twice = std::any_of(shared_.begin(), shared_.end(), [&](const Shared& s) { return s.rule.name == rule.name; });
    assert(!twice && "a shared property added twice");
    shared_.push_back({std::move(rule), std::move(check)});
}

// The class's own rule hides a shared one of the same name. A shared rule is returned as a pointer
// into a vector, so a later addSharedProperty may leave it dangling.
const TiledPropertyRule* TiledClassRegistry::rule(const TiledClass& c, const std::string& name) const {
    for (const auto& r : c.properties)
        if (r.name == name) return &r;
    for (const auto& s : shared_)
        if (s.rule.name == name) return &s.rule;
    return nullptr;
}

void TiledClassRegistry::checkShared(TiledObjectBuild& b) const {
    for (const auto& s : shared_)
        if (s.check && b.has(s.rule.name)) s.check(b);
}

std::string tiledObjectPlace(const TiledMap& map, const TiledObject& o) {
    std::string s = quotedPath(map.path) + ": object " + std::to_string(o.id);
    if (!o.name.empty()) s += " \"" + o.name + "\"";
    if (!o.type.empty()) s += " (" + o.type + ")";
    return s;
}

// Only pointers are kept: map, layer, object and error list must outlive the build.
TiledObjectBuild::TiledObjectBuild(Scene* scene, const TiledMap& map, const TiledLayer& layer,
                                   const TiledObject& object, std::vector<std::string>& errors)
    : scene_(scene), map_(&map), layer_(&layer), object_(&object), out_(&errors) {}

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Turns the offset from anchor to centre, then converts to world units. With 16-pixel tiles and no
// layer offset, a 32×16 rectangle at (32, 48) turned by 90 has half sizes (16, 8), its centre at
// pixel (24, 64), and so gives (1.5, −4).
Vec2 TiledObjectBuild::position() const {
    const TiledObject& o = *object_;
    const double a = o.rotation * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    // Tiled turns the shape clockwise (on a y-down screen) about its anchor: the top-left
    // corner, or the bottom-left one for a tile object.
    double hx = 0, hy = 0;
    // Points, polygons and polylines keep a zero offset, so their position is (x, y) itself
    // whatever the rotation.
    if (o.shape == TiledObject::Shape::Rectangle || o.shape == TiledObject::Shape::Ellipse ||
        o.shape == TiledObject::Shape::Text) {
        hx = o.width / 2, hy = o.height / 2;
    } else if (o.shape == TiledObject::Shape::Tile) {
        hx = o.width / 2, hy = -o.height / 2;
    }
    const double px = layer_->offsetX + o.x + c * hx - s * hy;
    const double py = layer_->offsetY + o.y + s * hx + c * hy;
    return {static_cast<float>(px / map_->tileWidth), static_cast<float>(-py / map_->tileHeight)};
}

// The unrotated size; rotation() has to be applied separately.
Vec2 TiledObjectBuild::size() const {
    return {static_cast<float>(object_->width / map_->tileWidth), static_cast<float>(object_->height / map_->tileHeight)};
}

float TiledObjectBuild::rotation() const { return static_cast<float>(-object_->rotation); }

// Neither rotation nor layer offset is applied here. Negating y also flips the sign of the
// polygon's area, which matters to code that depends on winding.
std::vector<Vec2> TiledObjectBuild::polygon() const {
    std::vector<Vec2> out;
    for (const auto& p : object_->points)
        out.push_back({static_cast<float>(p.x / map_->tileWidth), static_cast<float>(-p.y / map_->tileHeight)});
    return out;
}

// This and the three readers below do not look at the property's type: a mistyped property yields
// whatever that field holds, not the fallback. checkTiledObjects is what reports a wrong type.
int TiledObjectBuild::integer(const std::string& name, int fallback) const {
    const TiledProperty* p = object_->properties.find(name);
    return p ? static_cast<int>(p->integer) : fallback;
}

float TiledObjectBuild::number(const std::string& name, float fallback) const {
    const TiledProperty* p = object_->properties.find(name);
    return p ? static_cast<float>(p->number) : fallback;
}

bool TiledObjectBuild::flag(const std::string& name, bool fallback) const {
    const TiledProperty* p = object_->properties.find(name);
    return p ? p->integer != 0 : fallback;
}

// A property that is present but empty gives the empty string, not the fallback.
std::string TiledObjectBuild::text(const std::string& name, const std::string& fallback) const {
    const TiledProperty* p = object_->properties.find(name);
    return p ? p->text : fallback;
}

// Only queues the link. `use` runs after make has returned and the build has been moved, so it
// must not capture the build or make's locals by reference. An absent property and a reference of
// 0 are treated alike.
void TiledObjectBuild::link(const std::string& name, std::function<void(GameObject&)> use, bool required) {
    const TiledProperty* p = object_->properties.find(name);
    const int target = p ? static_cast<int>(p->integer) : 0;
    if (target == 0) {
        if (required) error("property \"" + name + "\" must name an object");
        return;
    }
    links_.push_back({name, target, required, std::move(use)});
}

void TiledObjectBuild::error(const std::string& what) {
    out_->push_back(tiledObjectPlace(*map_, *object_) + ": " + what);
    ++errors_;
}

bool checkTiledObjects(const TiledMap& map, const TiledClassRegistry& registry, std::vector<std::string>& errors) {
    // The list may already hold errors from earlier steps, so success means that none were added.
    const size_t before = errors.size();
    for (const TiledLayer& layer : map.layers) {
        for (const TiledObject& o : layer.objects) {
            TiledObjectBuild b(nullptr, map, layer, o, errors);
            const TiledClass* cls = registry.find(o.type);
            if (!cls) {
                b.error(o.type.empty() ? "has no class; give it one of the game's classes"
                                       : "has the unknown class \"" + o.type + "\"");
                // Without a class there are no rules to hold the properties against.
                continue;
            }
            for (const TiledProperty& p : o.properties.items) {
                const TiledPropertyRule* rule = registry.rule(*cls, p.name);
                if (!rule) {
                    b.error("has the property \"" + p.name + "\", which a " + o.type + " does not take");
                    continue;
                }
                if (rule->type != p.type) {
                    b.error("property \"" + p.name + "\" is of type " + TiledProperty::typeName(p.type) + "; a " +
                            o.type + " takes it as " + TiledProperty::typeName(rule->type));
                    // The bounds below read fields that belong to the expected type, so a mistyped
                    // property gets this one error only.
                    continue;
                }
                if ((p.type == TiledProperty::Type::Int || p.type == TiledProperty::Type::Float) && p.number < rule->min) {
                    std::string least = std::to_string(rule->min);
                    // std::to_string prints a double with six decimals; an Int limit of 1 should
                    // read "1", not "1.000000".
                    if (p.type == TiledProperty::Type::Int) least = std::to_string(static_cast<long long>(rule->min));
                    b.error("property \"" + p.name + "\" must be at least " + least);
                }
                // The magnitude is compared, so max bounds negative values too: under the default
                // 3.4e38, −1e39 is refused like 1e39, as neither fits the float that number()
                // returns.
                if ((p.type == TiledProperty::Type::Int || p.type == TiledProperty::Type::Float) &&
                    std::fabs(p.number) > rule->max) {
                    char said[64];
                    std::snprintf(said, sizeof said, "%g, more than the %g", p.number, rule->max);
                    b.error("property \"" + p.name + "\" is " + said + " it may be");
                }
                // A reference of 0 names nothing and passes here; link() decides whether that is
                // an error.
                if (p.type == TiledProperty::Type::Object && p.integer != 0 && !rule->targetClasses.empty()) {
                    const TiledObject* target = map.object(static_cast<int>(p.integer));
                    bool fits = false;
                    // An id missing from the map fits no class, and the message then leaves out
                    // the target's class.
                    for (const auto& c : rule->targetClasses) fits = fits || (target && target->type == c);
                    if (!fits) {
                        std::string names;
                        for (const auto& c : rule->targetClasses) names += (names.empty() ? "" : " or ") + c;
                        b.error("property \"" + p.name + "\" must name a " + names + ", not object " +
                                std::to_string(p.integer) + (target ? " (" + target->type + ")" : ""));
                    }
                }
            }
            for (const auto& s : cls->properties)
                if (s.required && !o.properties.find(s.name)) b.error("needs the property \"" + s.name + "\"");
            // Runs even when the rules above found errors, so a check may meet properties that are
            // missing or mistyped.
            if (cls->check) cls->check(b);
            registry.checkShared(b);
        }
    }
    return errors.size() == before;
}

bool buildTiledObjects(Scene& scene, const TiledMap& map, const TiledClassRegistry& registry,
                       std::vector<std::string>& errors, std::map<int, ObjectRef>* built) {
    const size_t before = errors.size();
    std::map<int, ObjectRef> made;
    std::vector<TiledObjectBuild> builds;
    for (const TiledLayer& layer : map.layers) {
        for (const TiledObject& o : layer.objects) {
            TiledObjectBuild b(&scene, map, layer, o, errors);
            const TiledClass* cls = registry.find(o.type);
            if (!cls) {
                b.error("has the unknown class \"" + o.type + "\"");
                continue;
            }
            GameObject* object = cls->make(b);
            // Should two objects share an id, links reach the one made last.
            if (object) made[o.id] = ObjectRef(object);
            // Kept even when make returned nullptr, because such an object may still have queued
            // links of its own.
            builds.push_back(std::move(b));
        }
    }
    for (TiledObjectBuild& b : builds) {
        for (auto& l : b.links()) {
            auto it = made.find(l.target);
            GameObject* target = it == made.end() ? nullptr : it->second.get();
            if (!target) {
                // An optional link whose target built nothing is dropped without a message, and
                // its `use` is never called.
                if (l.required)
                    b.error("property \"" + l.property + "\" names object " + std::to_string(l.target) +
                            ", which builds nothing it can use");
                continue;
            }
            l.use(*target);
        }
    }
    // Replaces the caller's map even when errors were recorded, so it may be incomplete if the
    // result is false.
    if (built) *built = std::move(made);
    return errors.size() == before;
}

}  // namespace engine
