#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/render/Animator.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/player/PlayerFixture.h"

namespace zombietest {

using namespace engine;

// The player's bare floor (PlayerFixture) with zombies copied from the real template.
class ZombieFixture : public playertest::PlayerFixture {
protected:
    GameObject& zombie(Scene& s, Vec2 at, int health = 3) {
        GameObject& z = s.instantiate(*templates::zombie(health), at);
        return z;
    }
    ZombieController& zc(GameObject& z) { return *z.getComponent<ZombieController>(); }

    // A template that only carries a tag: what a drop or a splat became is read off its tag.
    static TemplatePtr marker(const std::string& tag) {
        return std::make_shared<Template>(Template{tag, [tag](GameObject& o) { o.setTag(tag); }});
    }

    // A bullet template copy lying on `at`, touching whatever is there at the next step.
    GameObject& bulletAt(Vec2 at) { return engine.scene().instantiate(*templates::bullet(), at); }
};

}  // namespace zombietest
