#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/scenes/Layers.h"
#include "game/scenes/Templates.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"

namespace playertest {

using namespace engine;

// A bare floor with the player at the origin facing +x, a camera rig that can shake, the
// ammunition label and the on-screen joystick; every engine service but drawing. `extra`
// adds walls or targets.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        KEY::speed = 5;
        std::string error;
        ASSERT_TRUE(services.create(engine, PlatformOptions{}, nullptr, false, error)) << error;
        InputBindings::declare(*services.input());
        engine.random().setSeed(3);
    }
    void TearDown() override { KEY::resetToStartValuesForTests(); }

    void build(const std::function<void(Scene&)>& extra = {}) {
        engine.scenes().add(3, [this, extra](Scene& s) {
            configureLayers(s.engine());
            GameObject& cam = s.createObject("Main Camera");
            cam.setTag(Camera::kMainTag);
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

            playerObject = &s.instantiate(*templates::player(), {0, 0}, 0.0f);
            player = playerObject->getComponent<PlayerController>();
            gun = playerObject->child(0)->getComponent<Gun>();
            gun->ammoText = *ammo;
            gun->cameraController = *shaker;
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

    Engine engine;
    PlatformServices services;
    GameObject* playerObject = nullptr;
    PlayerController* player = nullptr;
    Gun* gun = nullptr;
    ui::Text* ammo = nullptr;
    CameraController* shaker = nullptr;
    NoiseChannel* noise = nullptr;
};

}  // namespace playertest
