/*
 * Defines the world objects as templates, each a name and a function that adds components to a new
 * object. A template is made on first request and the same pointer is returned from then on, while
 * its function runs again for each copy. Templates use one another: crates hold pickups and
 * debris, and a fuel can holds canBlast, which builds an explosion as its child.
 */
#include "game/world/WorldTemplates.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentTable.h"
#include "game/world/AutoDestroyObj.h"
#include "game/world/BoxScript.h"
#include "game/world/ExplosionScript.h"
#include "game/world/FuelCanScript.h"
#include "game/world/ItemScript.h"

namespace templates {

namespace {

// Sorting orders within the world layer: marks on the ground, things lying on it, bodies,
// bullets, explosions over everything.
constexpr int kOrderScorch = 4;
constexpr int kOrderItems = 10;
constexpr int kOrderProps = 15;
constexpr int kOrderExplosion = 40;

// The explosion frames are drawn 2 units across; a blast reaches 4 to 5.
constexpr float kExplosionScale = 2.6f;
// canBlast divides by this, so it must not be zero.
constexpr float kScorchScale = 1.8f;

engine::SpriteRenderer& picture(engine::GameObject& o, const std::string& sprite, int order) {
    auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite(sprite));
    sr.sortingOrder = order;
    return sr;
}

// Finds the sound by name in the crate's own scene, not through a static, so another scene gets
// its own object. A crate is destroyed in the same call that plays the sound, so the source cannot
// sit on the crate.
engine::ComponentRef<engine::AudioSource> sharedUnboxSound(engine::Scene& s) {
    constexpr const char* kName = "CrateSounds";
    engine::GameObject* o = s.find(kName);
    if (!o) {
        o = &s.createObject(kName);
        o->addComponent<engine::AudioSource>(content::Library::shared().sound("unbox"), 0.9f);
    }
    return engine::ComponentRef<engine::AudioSource>(o->getComponent<engine::AudioSource>());
}

// Both kinds share body, picture and sound; only the flag and the drop table differ.
void crateBody(engine::GameObject& o, bool empty) {
    o.setTag("box");
    o.addComponent<engine::Collider>().setBox({0.8f, 0.8f});
    picture(o, "crate", kOrderProps);
    auto& box = o.addComponent<BoxScript>();
    box.isEmpty = empty;
    box.audioUnbox = sharedUnboxSound(o.scene());
    // The empty crate's planks must stay at entry 1, the one BoxScript::hurt takes; the money
    // before them only fills entry 0. A full crate's six entries give indices 0 to 4, so each kind
    // of pickup has one chance in five.
    if (empty) {
        box.items = {pickup("money"), crateDebris()};
    } else {
        // The last entry never drops: coins fill that place.
        box.items = {pickup("money"),     pickup("restore_hp"), pickup("restore_ammo"),
                     pickup("snow"),      pickup("bomb_item"),  pickup("money")};
    }
}

}  // namespace

// One template per tag, kept for the whole run. The tag is not checked here: it goes straight into
// the sprite and sound names, so "snow" needs "pickup_snow" as both.
engine::TemplatePtr pickup(const std::string& tag) {
    static std::map<std::string, engine::TemplatePtr> cache;
    if (auto it = cache.find(tag); it != cache.end()) return it->second;
    // The tag is captured by value because the template outlives the caller's string.
    auto t = std::make_shared<engine::Template>(engine::Template{"Pickup_" + tag, [tag](engine::GameObject& o) {
        o.setTag(tag);
        // Bullets fly over pickups, and blasts have nothing to do with them.
        o.setLayer(engine::Physics::kPassThroughLayer);
        auto& col = o.addComponent<engine::Collider>();
        col.setBox({0.6f, 0.6f});
        col.setTrigger(true);
        picture(o, "pickup_" + tag, kOrderItems);
        auto& item = o.addComponent<ItemScript>();
        // This source sits on the pickup itself, which is why ItemScript keeps a taken one for a
        // while before destroying it.
        item.sound = o.addComponent<engine::AudioSource>(content::Library::shared().sound("pickup_" + tag), 0.8f);
    }});
    cache[tag] = t;
    return t;
}

engine::TemplatePtr crate() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Crate", [](engine::GameObject& o) { crateBody(o, false); }});
    return t;
}

engine::TemplatePtr emptyCrate() {
    static auto t =
        std::make_shared<engine::Template>(engine::Template{"EmptyCrate", [](engine::GameObject& o) { crateBody(o, true); }});
    return t;
}

engine::TemplatePtr crateDebris() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"CrateDebris", [](engine::GameObject& o) {
        // Order 5 puts the planks above scorch marks and below pickups.
        picture(o, "crate_broken", kOrderScorch + 1);
        o.addComponent<AutoDestroyObj>();
    }});
    return t;
}

engine::TemplatePtr fuelCan() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"FuelCan", [](engine::GameObject& o) {
        auto& assets = content::Library::shared();
        o.setTag("explosive");
        o.addComponent<engine::Collider>().setBox({0.55f, 0.7f});
        picture(o, "fuel_can", kOrderProps);
        // FuelCanScript finds this source on its own object, in onLoad and again when it bursts.
        // The burnt can stays for about 31 s, so the sound has time to play.
        o.addComponent<engine::AudioSource>(assets.sound("fuel_can"), 1.0f);
        auto& can = o.addComponent<FuelCanScript>();
        // Only the template is stored here; its objects are made when the can bursts.
        can.objectInsideBox = canBlast();
        can.fuelCanExplosive = assets.sprite("fuel_can_burnt");
    }});
    return t;
}

engine::TemplatePtr canBlast() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"CanBlast", [](engine::GameObject& o) {
        picture(o, "scorch", kOrderScorch);
        o.setLocalScale({kScorchScale, kScorchScale});
        o.addComponent<AutoDestroyObj>();
        // The fire is a child with its own ExplosionScript, so it removes itself after 0.8 s while
        // the scorch stays.
        engine::GameObject& fire = o.scene().createObject("Explosion", &o);
        // Building sets the fire's scale to 2.6, which under the scorch's 1.8 would come out as
        // 4.68. The scale is therefore set again afterwards: 2.6 / 1.8 is about 1.44, and 1.8
        // times that is 2.6.
        explosion()->build(fire);
        // The scorch's scale already applies: keep the fire as large as a grenade's.
        fire.setLocalScale({kExplosionScale / kScorchScale, kExplosionScale / kScorchScale});
    }});
    return t;
}

engine::TemplatePtr explosion() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Explosion", [](engine::GameObject& o) {
        // The clip and controller are built for the first explosion and shared by later ones. The
        // frame rate is the frame count over kLife, so eight frames in 0.8 s play at 10 per second
        // and the clip ends as the object goes; changing kLife keeps the two in step.
        static engine::AnimatorControllerPtr anim = [] {
            auto& assets = content::Library::shared();
            std::vector<engine::SpritePtr> frames;
            for (auto& f : content::animationFrames("explosion")) frames.push_back(assets.sprite(f));
            auto clip = std::make_shared<engine::AnimationClip>(
                engine::AnimationClip::fromFrames("explosion", frames, frames.size() / ExplosionScript::kLife));
            auto c = std::make_shared<engine::AnimatorController>("explosion");
            c->addState("Burst", clip, /*loop=*/false);
            return c;
        }();
        picture(o, "explosion_0", kOrderExplosion);
        o.setLocalScale({kExplosionScale, kExplosionScale});
        o.addComponent<engine::Animator>(anim);
        o.addComponent<ExplosionScript>();
    }});
    return t;
}

// The same mark as canBlast leaves, without the fire child.
engine::TemplatePtr scorch() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Scorch", [](engine::GameObject& o) {
        picture(o, "scorch", kOrderScorch);
        o.setLocalScale({kScorchScale, kScorchScale});
        o.addComponent<AutoDestroyObj>();
    }});
    return t;
}

}  // namespace templates
