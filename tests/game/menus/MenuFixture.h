#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/SceneTable.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace menutest {

using namespace engine;

// The game's own scene table (or stand-ins) on the headless services, with a fresh record
// and an empty store; the clock steps at 60 frames a second.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(5);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    void gameScenes() { registerScenes(engine.scenes()); }
    // Every index of the game as an empty scene named "Scene N", `index` built by `builder`.
    void standIns(int index = -1, const std::function<void(Scene&)>& builder = {}) {
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10})
            engine.scenes().add(i, [i](Scene& s) { s.createObject("Scene " + std::to_string(i)); });
        if (builder) engine.scenes().add(index, builder);
    }
    void load(int index) {
        engine.loadSceneNow(index);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }
    int sceneIndex() { return engine.scene().index(); }

    // Any object of the scene by name, active or not.
    GameObject* object(const std::string& name) {
        for (auto& o : engine.scene().objects())
            if (o->name() == name && !o->isDestroyed()) return o.get();
        return nullptr;
    }
    template <class T>
    T* find() {
        for (auto& o : engine.scene().objects())
            if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    // Clicks the button on the named object, as a tap would.
    void click(const std::string& name) {
        GameObject* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->getComponent<ui::Button>();
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isInteractable()) << name;
        b->click();
    }
    std::string textOf(const std::string& name) {
        GameObject* o = object(name);
        auto* t = o ? o->getComponentInChildren<ui::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void press(KeyCode key) {
        input().keyDown(key);
        frame();
        input().keyUp(key);
        frame();
    }
    void pressButton(int button) {
        input().gamepadButtonDown(button);
        frame();
        input().gamepadButtonUp(button);
        frame();
    }

    PrefStore& prefs() { return engine.prefs(); }
    Audio& audio() { return *services.audio(); }
    Input& input() { return *services.input(); }
    ui::UiSystem& ui() { return *services.ui(); }

    Engine engine;
    PlatformServices services;
};

// A clip of `seconds` of quiet tone, named, for music that must end soon.
inline AudioClipPtr shortClip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 1000);
    return clip;
}

}  // namespace menutest
