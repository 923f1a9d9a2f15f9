/*
 * Turns the mission objects of a Tiled map into game objects: add() registers a builder for each
 * class name, and the builder places an object and gives it its components. The dialog, the
 * objective label and the fade overlay are looked up during the build, so they must already be in
 * the scene and findable. Other map objects are connected through link callbacks. The remaining
 * ties are fixed object names that scripts search for during play, which is why some builders
 * ignore the name given in the map.
 */
#include "game/missions/MissionMapClasses.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/tiled/TiledObjectBuilder.h"
#include "game/content/ContentTable.h"
#include "game/missions/Darkness.h"
#include "game/missions/FinishMisson4.h"
#include "game/missions/FinishPlaceScript.h"
#include "game/missions/FlashLight.h"
#include "game/missions/Gate.h"
#include "game/missions/KeyItem.h"
#include "game/missions/MissionController.h"
#include "game/missions/QuestDialog.h"
#include "game/missions/WallFlashLight.h"

namespace {

using engine::GameObject;
using engine::TiledObjectBuild;
using Type = engine::TiledProperty::Type;

// Physics layer only the survivor touches (the scene's PlayerOnly layer).
constexpr int kPlayerOnlyLayer = 11;
// Sorting orders: things lying on the ground; the shadow of a dark area, over bodies and shots.
constexpr int kOrderItems = 10;
constexpr int kOrderShadow = 40;

// A new object at the map object's place, named `name` (or the map's name when it has one).
GameObject& place(TiledObjectBuild& b, const std::string& name, bool keepMapName = true) {
    // Pass false for keepMapName where other code finds the object by name; a name typed in the
    // map would break that look-up.
    const std::string given = keepMapName && !b.object().name.empty() ? b.object().name : name;
    GameObject& o = b.scene().createObject(given);
    o.setPosition(b.position());
    o.setRotation(b.rotation());
    return o;
}

// The map object's size, or `fallback` for a point or a zero-sized rectangle.
engine::Vec2 sizeOr(TiledObjectBuild& b, engine::Vec2 fallback) {
    engine::Vec2 s = b.size();
    // Both sides must exceed 0.01, so a 5 by 0 rectangle gets the whole fallback and does not keep
    // its 5.
    return (s.x > 0.01f && s.y > 0.01f) ? s : fallback;
}

// A sprite on a child, scaled to fill `size`.
engine::SpriteRenderer& spriteChild(GameObject& parent, const std::string& sprite, engine::Vec2 size, int order) {
    // The picture has its own object so that scaling it leaves the parent's collider and other
    // children alone.
    GameObject& child = parent.scene().createObject(parent.name() + "Sprite", &parent);
    auto art = content::Library::shared().sprite(sprite);
    auto& sr = child.addComponent<engine::SpriteRenderer>(art);
    sr.sortingOrder = order;
    // Missing art is treated as 1 by 1. Art of 1.5 by 1 filling a 3 by 3 area is scaled by 2 and
    // 3.
    const engine::Vec2 native = art ? art->worldSize() : engine::Vec2{1, 1};
    if (native.x > 0 && native.y > 0) child.setLocalScale({size.x / native.x, size.y / native.y});
    return sr;
}

// Gives null when the object or its component is missing; the scripts that receive it test for
// that before showing text.
QuestDialog* questDialog(engine::Scene& s) {
    GameObject* d = s.find("questDialog");
    return d ? d->getComponent<QuestDialog>() : nullptr;
}

uint32_t tileId(const std::string& name) {
    const auto& tiles = content::tileTable();
    // Ids are the table index plus one, so the first entry is 1 and 0 is left to mean that the
    // name is not in the table.
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name) return static_cast<uint32_t>(i + 1);
    return 0;
}

// `slide` world units along the door's longer side (`alongY`), into the wall it is set in.
engine::AnimatorControllerPtr gateAnimations(float slide, bool alongY) {
    auto closed = std::make_shared<engine::AnimationClip>();
    closed->name = "gate_closed";
    closed->length = 0.1f;
    auto open = std::make_shared<engine::AnimationClip>();
    open->name = "gate_open";
    open->length = 0.8f;
    // The curve starts at 0, the door's resting place under its root, and reaches the full slide
    // after 0.8 seconds.
    open->addCurve(alongY ? engine::AnimatedProperty::PositionY : engine::AnimatedProperty::PositionX,
                   {{0.0f, 0.0f}, {0.8f, slide}});
    auto c = std::make_shared<engine::AnimatorController>("gate");
    const int sClosed = c->addState("Closed", closed, true);
    // The open clip does not loop, unlike the closed one; looping would send the door back to its
    // start.
    const int sOpen = c->addState("Open", open, false);
    c->setDefaultState(sClosed);
    // The trigger name must match the one Gate sets on touch.
    c->addAnyStateTransition(sOpen, "OpenDoor");
    return c;
}

}  // namespace

void MissionMapClasses::add(engine::TiledClassRegistry& r) {
    r.add({"mission_controller",
           {{"quest", Type::Int, true, 0},
            {"safeZone", Type::Object, false, 0, {"safe_zone"}},
            {"boss", Type::Object, false, 0, {"boss"}}},
           [](TiledObjectBuild& b) -> GameObject* {
               // BossController's side looks for this exact name, so the map's own name is not
               // used.
               GameObject& o = place(b, "MissionController", false);
               auto& mc = o.addComponent<MissionController>();
               mc.quest = b.integer("quest", 0);
               mc.missionCompleteSound = o.addComponent<engine::AudioSource>(content::Library::shared().sound("fanfare"));
               mc.txtQuest = engine::ObjectRef(b.scene().find("txtQuest"));
               // The link callback holds a ComponentRef, not a raw reference, so it can check that
               // the controller still exists when the zone is handed to it.
               engine::ComponentRef<MissionController> ref(mc);
               if (b.has("safeZone"))
                   b.link("safeZone", [ref](GameObject& zone) {
                       if (auto* m = ref.get()) m->safeZone = engine::ObjectRef(&zone);
                   });
               // Linked to a boss, the controller also runs the boss mission's ending: the boss
               // finds it by its name when it dies.
               if (b.has("boss")) {
                   auto& finale = o.addComponent<FinishMisson4>();
                   finale.questDialog = questDialog(b.scene());
                   // Without a fade overlay the animator stays empty and the ending simply skips
                   // the fade.
                   if (GameObject* fade = b.scene().findWithTag("fade_animation"))
                       finale.animator = fade->getComponent<engine::Animator>();
                   engine::ComponentRef<FinishMisson4> fref(finale);
                   b.link("boss", [fref](GameObject& boss) {
                       if (auto* f = fref.get()) f->boss = engine::ObjectRef(&boss);
                   });
               }
               return &o;
           }});
    // A place on the map that only a goal points to (a part of the town to fight in): nothing
    // is drawn or touched there.
    r.add({"zone", {}, [](TiledObjectBuild& b) -> GameObject* { return &place(b, "Zone"); }});
    r.add({"safe_zone", {}, [](TiledObjectBuild& b) -> GameObject* {
               GameObject& o = place(b, "SafeZone");
               // Drawn one order below the items, so a pickup lying on the zone stays visible. The
               // object has no collider: it marks the place, and a finish zone does the
               // completing.
               spriteChild(o, "safe_zone", sizeOr(b, {3, 3}), kOrderItems - 1);
               return &o;
           }});
    // "marked": drawn on the ground, so the player can see where the mission ends. Left off
    // where a safe zone over it is revealed when the kills are made (mission 1).
    r.add({"finish_zone",
           {{"killZombies", Type::Int, true, 0}, {"marked", Type::Bool}},
           [](TiledObjectBuild& b) -> GameObject* {
               GameObject& o = place(b, "FinishZone");
               // FinishPlaceScript::onTriggerStay() does not look at the tag of what touches it,
               // so it relies on this layer to keep zombies and pickups out.
               o.setLayer(kPlayerOnlyLayer);
               const engine::Vec2 size = sizeOr(b, {3, 3});
               if (b.flag("marked", false)) spriteChild(o, "safe_zone", size, kOrderItems - 1);
               auto& col = o.addComponent<engine::Collider>();
               // The box has the same size as the drawn mark, so what the player sees is the area
               // that counts.
               col.setBox(size);
               col.setTrigger(true);
               auto& finish = o.addComponent<FinishPlaceScript>();
               finish.killZombies = b.integer("killZombies", 0);
               finish.questDialog = engine::ObjectRef(b.scene().find("questDialog"));
               if (GameObject* fade = b.scene().findWithTag("fade_animation"))
                   finish.animator = fade->getComponent<engine::Animator>();
               return &o;
           }});
    r.add({"key", {}, [](TiledObjectBuild& b) -> GameObject* {
               // The gate looks for the key by this name.
               GameObject& o = place(b, "key", false);
               auto& col = o.addComponent<engine::Collider>();
               col.setCircle(0.4f);
               // A trigger lets the survivor walk over the key instead of bumping into it.
               col.setTrigger(true);
               o.setLayer(kPlayerOnlyLayer);
               auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("key"));
               sr.sortingOrder = kOrderItems;
               o.addComponent<KeyItem>().questDialog = questDialog(b.scene());
               return &o;
           }});
    r.add({"gate", {}, [](TiledObjectBuild& b) -> GameObject* {
               GameObject& root = place(b, "Gate");
               const engine::Vec2 size = sizeOr(b, {1, 3});
               // The door is a child so that the animation can move it while the root keeps the
               // map's position and rotation. Collider, Animator, Gate and picture all belong to
               // the door and slide together; Gate needs the Animator on its own object.
               GameObject& door = b.scene().createObject("Door", &root);
               auto& col = door.addComponent<engine::Collider>();
               col.setBox(size);
               // A square door counts as not tall and slides along X.
               const bool tall = size.y > size.x;
               // A door of 1 by 3 slides 3 × 0.95 = 2.85 along Y, which leaves a strip of 0.15
               // showing at the edge of the opening.
               door.addComponent<engine::Animator>(gateAnimations((tall ? size.y : size.x) * 0.95f, tall));
               door.addComponent<Gate>().questDialog = questDialog(b.scene());
               spriteChild(door, "gate", size, kOrderItems + 5);
               return &root;
           }});
    r.add({"flashlight", {}, [](TiledObjectBuild& b) -> GameObject* {
               GameObject& o = place(b, "FlashLightItem");
               auto& col = o.addComponent<engine::Collider>();
               col.setBox({0.8f, 0.8f});
               col.setTrigger(true);
               o.setLayer(kPlayerOnlyLayer);
               auto art = content::Library::shared().sprite("flashlight");
               auto& sr = o.addComponent<engine::SpriteRenderer>(art);
               sr.sortingOrder = kOrderItems;
               if (art && art->worldSize().x > 0) {
                   // One factor for both axes keeps the proportions, with the longer side becoming
                   // 0.8: art of 1.6 by 0.4 gets 0.5 and is drawn 0.8 by 0.2.
                   const float k = 0.8f / std::max(art->worldSize().x, art->worldSize().y);
                   o.setLocalScale({k, k});
               }
               auto& light = o.addComponent<FlashLight>();
               // The source sits on the item itself, so the item has to outlive the pickup for the
               // sound to be heard.
               light.sound = o.addComponent<engine::AudioSource>(content::Library::shared().sound("pickup_restore_ammo"));
               light.questDialog = questDialog(b.scene());
               return &o;
           }});
    r.add({"darkness", {}, [](TiledObjectBuild& b) -> GameObject* {
               GameObject& o = place(b, "Darkness");
               // Drops the rotation that place() copied from the map, leaving the area aligned
               // with the axes.
               o.setRotation(0.0f);
               const engine::Vec2 size = sizeOr(b, {1, 1});
               auto& dark = o.addComponent<Darkness>();
               dark.size = size;
               dark.sortingOrder = kOrderShadow;
               return &o;
           }});
    r.add({"wall_search_light", {}, [](TiledObjectBuild& b) -> GameObject* {
               // The flashlight looks for the dark wall by this name.
               GameObject& o = place(b, "wall_search_light", false);
               o.setRotation(0.0f);
               const engine::Vec2 size = sizeOr(b, {1, 1});
               // Left solid, not a trigger, so it blocks the way until the flashlight destroys
               // this object; the tiles are on a child and belong to it.
               o.addComponent<engine::Collider>().setBox(size);
               o.addComponent<WallFlashLight>().questDialog = engine::ObjectRef(b.scene().find("questDialog"));
               // Drawn with the dark tile, cell for cell.
               GameObject& look = b.scene().createObject("DarkTiles", &o);
               // The box is centred on the object while the tiles start from a corner, hence the
               // shift by half the size.
               look.setLocalPosition({-size.x / 2, size.y / 2});
               auto& tiles = look.addComponent<engine::TileMap>();
               tiles.tileset = content::Library::shared().tileset();
               // Sizes are rounded to whole cells, with at least one each way: 2.6 by 1 gives 3 by
               // 1 cells.
               const int w = std::max(1, static_cast<int>(size.x + 0.5f)), h = std::max(1, static_cast<int>(size.y + 0.5f));
               tiles.setTiles(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), tileId("dark_wall")));
               // Stretches the cells so that they cover the exact size after rounding: 2.6 over 3
               // cells makes each about 0.87 wide, and the picture matches the collider.
               tiles.tileSize = {size.x / w, size.y / h};
               tiles.sortingOrder = kOrderItems + 5;
               return &o;
           }});
}
