#include "game/world/WorldTemplates.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentTable.h"
#include "game/world/ItemScript.h"

namespace templates {

namespace {

constexpr int kOrderItems = 10;

}  // namespace

engine::TemplatePtr pickup(const std::string& tag) {
    static std::map<std::string, engine::TemplatePtr> cache;
    if (auto it = cache.find(tag); it != cache.end()) return it->second;
    auto t = std::make_shared<engine::Template>(engine::Template{"Pickup_" + tag, [tag](engine::GameObject& o) {
        auto& assets = content::Library::shared();
        o.setTag(tag);
        // Bullets fly over pickups, and blasts have nothing to do with them.
        o.setLayer(engine::Physics::kIgnoreRaycastLayer);
        auto& col = o.addComponent<engine::Collider>();
        col.setBox({0.6f, 0.6f});
        col.isTrigger = true;
        auto& sr = o.addComponent<engine::SpriteRenderer>(assets.sprite("pickup_" + tag));
        sr.sortingOrder = kOrderItems;
        auto& item = o.addComponent<ItemScript>();
        item.sound = o.addComponent<engine::AudioSource>(assets.sound("pickup_" + tag), 0.8f);
    }});
    cache[tag] = t;
    return t;
}

}  // namespace templates
