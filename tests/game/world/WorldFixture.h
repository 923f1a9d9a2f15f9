#pragma once

#include <string>

#include "game/player/PlayerFixture.h"
#include "game/world/Bomb.h"
#include "game/world/BoxScript.h"
#include "game/world/FuelCanScript.h"
#include "game/world/WorldTemplates.h"

namespace worldtest {

using namespace engine;

// The player's bare floor with crates, cans and grenades from the real templates.
class WorldFixture : public playertest::PlayerFixture {
protected:
    // A template that only carries a tag: what came out is read off its tag.
    static TemplatePtr marker(const std::string& tag) {
        return std::make_shared<Template>(Template{tag, [tag](GameObject& o) { o.setTag(tag); }});
    }
    GameObject& bulletAt(Vec2 at) { return engine.scene().instantiate(*templates::bullet(), at); }
    GameObject& can(Scene& s, Vec2 at) { return s.instantiate(*templates::fuelCan(), at); }
    FuelCanScript& fc(GameObject& o) { return *o.getComponent<FuelCanScript>(); }
    GameObject& grenadeAt(Vec2 at) { return engine.scene().instantiate(*templates::grenade(), at); }
};

}  // namespace worldtest
