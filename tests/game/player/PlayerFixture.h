#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/DeadDialog.h"
#include "game/hud/NotificationScript.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/Templates.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/world/ItemScript.h"
#include "support/GameServices.h"

namespace playertest {

using namespace engine;

// What the survivor's scene holds besides the survivor and a bare floor.
struct PlayerOptions {
    // false: a camera rig that can shake, the ammunition label and the on-screen joystick.
    // true: the whole mission HUD (readouts, controls, notification line, countdown, death
    // dialog, fade) under a plain camera, with scenes 1 and 2 empty for the dialog's ways out.
    bool missionHud = false;
    uint64_t seed = 3;
};

// The survivor in its mission HUD, as the death, damage and HUD tests want it.
inline constexpr PlayerOptions kMissionHud{.missionHud = true, .seed = 11};

// The player at the origin facing +x on a bare floor, with every engine service but drawing
// and the game's input bindings; `extra` adds walls, targets or stand-ins. Stand-ins for
// zombies and the boss are plain colliders tagged "enemy", so the survivor's own tests need no
// zombie.
class PlayerFixture : public ::testing::Test {
public:
    explicit PlayerFixture(PlayerOptions options = {}) : options_(options) {}

    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        KEY::speed = 5;
        ASSERT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(options_.seed);
        if (options_.missionHud)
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
            if (options_.missionHud) {
                cam.addComponent<Camera>();
                addPlayer(s);
                hud = buildMissionHud(s, *playerObject);
            } else {
                auto& rig = cam.addComponent<VirtualCamera>();
                auto& camera = cam.addComponent<Camera>();
                camera.virtualCamera = rig;
                shaker = &cam.addComponent<CameraController>();
                shaker->VirtualCamera = rig;
                noise = &rig.noise();
                GameObject& canvas = s.createObject("HUD");
                canvas.addComponent<ui::Canvas>();
                GameObject& label = s.createObject("Ammo", &canvas);
                label.addComponent<ui::RectTransform>();
                ammo = &label.addComponent<ui::Text>();
                GameObject& controls = s.createObject("Controls", &canvas);
                controls.setTag("GameController");
                controls.addComponent<ui::RectTransform>().stretch();
                GameObject& stick = s.createObject("Joystick", &controls);
                stick.addComponent<ui::RectTransform>().place({0, 1}, {50, -50}, {200, 200});
                stick.addComponent<ui::Joystick>();
                addPlayer(s);
                gun->ammoText = *ammo;
                gun->cameraController = *shaker;
            }
            if (extra) extra(s);
        });
        engine.loadSceneNow(3);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }
    Input& input() { return *services.input(); }
    Rigidbody& body() { return *playerObject->getComponent<Rigidbody>(); }
    int count(const std::string& tag) { return static_cast<int>(engine.scene().findAllWithTag(tag).size()); }

    // A static wall or target box.
    GameObject& box(Scene& s, const std::string& name, Vec2 at, Vec2 size, int layer = Layers::Default,
                    const std::string& tag = "Untagged") {
        GameObject& o = s.createObject(name);
        o.setPosition(at);
        o.setLayer(layer);
        o.setTag(tag);
        o.addComponent<Collider>().setBox(size);
        return o;
    }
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

    // With the mission HUD: the text on the notification line, or "" while it is hidden.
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
    Gun* gun = nullptr;
    // Without the mission HUD:
    ui::Text* ammo = nullptr;
    CameraController* shaker = nullptr;
    NoiseChannel* noise = nullptr;
    // With it:
    MissionHud hud;

private:
    void addPlayer(Scene& s) {
        playerObject = &s.instantiate(*templates::player(), {0, 0}, 0.0f);
        player = playerObject->getComponent<PlayerController>();
        gun = playerObject->child(0)->getComponent<Gun>();
    }

    PlayerOptions options_;
};

}  // namespace playertest
