#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/DeadDialog.h"
#include "game/hud/NotificationScript.h"
#include "game/player/PlayerController.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/Templates.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/world/ItemScript.h"

namespace survivortest {

using namespace engine;

// The survivor at the origin with the whole mission HUD (readouts, controls, notification
// line, countdown, death dialog, fade), on a bare floor. Stand-ins for zombies and the boss
// are plain colliders tagged "enemy", so these tests need no zombie. Scenes 1 and 2 are
// empty, for the dialog's ways out.
class SurvivorFixture : public ::testing::Test {
public:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        KEY::speed = 5;
        std::string error;
        ASSERT_TRUE(services.create(engine, PlatformOptions{}, nullptr, false, error)) << error;
        engine.random().setSeed(11);
        for (int index : {1, 2}) engine.scenes().add(index, [](Scene& s) { s.createObject("Empty"); });
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    void build(const std::function<void(Scene&)>& extra = {}) {
        engine.scenes().add(3, [this, extra](Scene& s) {
            configureLayers(s.engine());
            GameObject& cam = s.createObject("Main Camera");
            cam.setTag(Camera::kMainTag);
            cam.addComponent<Camera>();
            playerObject = &s.instantiate(*templates::player(), {0, 0}, 0.0f);
            player = playerObject->getComponent<PlayerController>();
            hud = buildMissionHud(s, *playerObject);
            if (extra) extra(s);
        });
        engine.loadSceneNow(3);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }

    // A zombie stand-in: a static box tagged "enemy" that the survivor touches (it overlaps
    // the survivor's circle at the origin).
    GameObject& zombie(Scene& s, Vec2 at = {0.55f, 0.0f}) {
        GameObject& o = s.createObject("Zombie");
        o.setTag("enemy");
        o.setPosition(at);
        o.addComponent<Collider>().setBox({0.5f, 0.5f});
        return o;
    }
    // The boss's reach: a trigger tagged "enemy" on an object named "Boss".
    GameObject& boss(Scene& s, Vec2 at = {0.5f, 0.0f}) {
        GameObject& o = s.createObject("Boss");
        o.setTag("enemy");
        o.setPosition(at);
        auto& c = o.addComponent<Collider>();
        c.setCircle(0.6f);
        c.setTrigger(true);
        return o;
    }
    // A pickup on the survivor, with or without ItemScript.
    GameObject& pickup(Scene& s, const std::string& tag, bool script = true, Vec2 at = {0.2f, 0.0f}) {
        GameObject& o = s.createObject(tag);
        o.setTag(tag);
        o.setPosition(at);
        auto& c = o.addComponent<Collider>();
        c.setCircle(0.3f);
        c.setTrigger(true);
        if (script) o.addComponent<ItemScript>();
        return o;
    }

    // The text on the notification line, or "" while it is hidden.
    std::string message() {
        GameObject* o = engine.scene().findWithTag("notification");
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t && t->enabled() ? t->text : "";
    }
    GameObject& dialog() { return hud.deadDialog->gameObject(); }
    bool dialogOpen() { return dialog().activeInHierarchy(); }
    bool soundPaused() { return services.audio()->paused(); }
    // Kills the survivor outright, past any hit flash.
    void die() {
        player->isHurt = false;
        player->hurt(KEY::hp);
    }

    Engine engine;
    PlatformServices services;
    GameObject* playerObject = nullptr;
    PlayerController* player = nullptr;
    MissionHud hud;
};

}  // namespace survivortest
