#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/InputBindings.h"

namespace {

using engine::KeyCode;
using A = InputBindings::Action;

class InputBindingsTest : public ::testing::Test {
protected:
    void SetUp() override { InputBindings::useDefaults(); }
    void TearDown() override { InputBindings::useDefaults(); }
    // What one press of `key` does to `action` on an input with the bindings now.
    bool pressFires(KeyCode key, const char* action = InputBindings::kFire) {
        engine::Input input;
        InputBindings::declare(input);
        input.keyDown(key);
        input.update();
        return input.actionDown(action);
    }
    engine::MemoryPrefStore store;
};

TEST_F(InputBindingsTest, FireRoundToFAndPadAFiresWithThemAndNoLongerWithSpaceOrX) {
    EXPECT_EQ(InputBindings::bindKey(A::Fire, SDLK_f, store), "");
    EXPECT_EQ(InputBindings::bindButton(A::Fire, SDL_CONTROLLER_BUTTON_A, store), "");
    EXPECT_TRUE(pressFires(SDLK_f));
    EXPECT_FALSE(pressFires(SDLK_SPACE));
    EXPECT_FALSE(pressFires(SDLK_j));
    engine::Input input;
    InputBindings::declare(input);
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_A);
    input.update();
    EXPECT_TRUE(input.actionDown(InputBindings::kFire));
    // A stays the dialogs' OK: the two never mean anything at once.
    EXPECT_TRUE(input.actionDown("Submit"));
    input.gamepadButtonUp(SDL_CONTROLLER_BUTTON_A);
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_X);
    input.update();
    EXPECT_FALSE(input.actionDown(InputBindings::kFire));
    EXPECT_EQ(store.getInt("BIND_FIRE_KEY_0"), SDLK_f);
    EXPECT_EQ(store.getInt("BIND_FIRE_KEY_1"), InputBindings::kNone);
    EXPECT_EQ(store.getInt("BIND_FIRE_PAD_0"), SDL_CONTROLLER_BUTTON_A);
}

TEST_F(InputBindingsTest, AKeyTakenFromAnotherActionOfItsGroupIsSwapped) {
    struct Case {
        A action;
        KeyCode key;
        A other;
        std::vector<KeyCode> otherAfter;
        const char* said;
    };
    const Case cases[] = {
        // Q leaves CHANGE GUN, which takes fire's old first key, Space.
        {A::Fire, SDLK_q, A::ChangeGun, {SDLK_SPACE, SDLK_k}, "Q WAS ON CHANGE GUN: IT TAKES SPACE NOW"},
        // D and W trade places between the two move rows.
        {A::MoveUp, SDLK_d, A::MoveRight, {SDLK_w, SDLK_RIGHT}, "D WAS ON MOVE RIGHT: IT TAKES W NOW"},
        // The other action has the old first key already: it just loses the new one.
        {A::MoveUp, SDLK_UP, A::MoveUp, {SDLK_UP}, ""},
        // Return confirms dialogs and may fire too: another group, nothing swapped.
        {A::Fire, SDLK_RETURN, A::Confirm, {SDLK_RETURN, SDLK_KP_ENTER}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        InputBindings::useDefaults();
        EXPECT_EQ(InputBindings::bindKey(c.action, c.key, store), c.said);
        EXPECT_EQ(InputBindings::row(c.action).keys, std::vector<KeyCode>{c.key});
        EXPECT_EQ(InputBindings::row(c.other).keys, c.otherAfter);
    }
    InputBindings::useDefaults();
    EXPECT_EQ(InputBindings::bindButton(A::Fire, SDL_CONTROLLER_BUTTON_Y, store), "Y WAS ON CHANGE GUN: IT TAKES X NOW");
    EXPECT_EQ(InputBindings::row(A::ChangeGun).buttons, std::vector<int>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_EQ(store.getInt("BIND_CHANGE_GUN_PAD_0"), SDL_CONTROLLER_BUTTON_X);
}

TEST_F(InputBindingsTest, BindingsSurviveARestartThroughTheStoreAndResetBringsBackTheDefaults) {
    InputBindings::bindKey(A::Grenade, SDLK_b, store);
    InputBindings::bindKey(A::MoveLeft, SDLK_z, store);
    InputBindings::bindButton(A::Pause, SDL_CONTROLLER_BUTTON_GUIDE, store);
    InputBindings::useDefaults();  // the next run starts with the defaults, then reads the store
    EXPECT_TRUE(InputBindings::load(store).empty());
    EXPECT_EQ(InputBindings::row(A::Grenade).keys, std::vector<KeyCode>{SDLK_b});
    EXPECT_EQ(InputBindings::row(A::MoveLeft).keys, std::vector<KeyCode>{SDLK_z});
    EXPECT_EQ(InputBindings::row(A::Pause).buttons, std::vector<int>{SDL_CONTROLLER_BUTTON_GUIDE});
    EXPECT_EQ(InputBindings::row(A::Fire).keys, InputBindings::defaultRow(A::Fire).keys);
    EXPECT_TRUE(pressFires(SDLK_b, InputBindings::kThrowBomb));

    InputBindings::reset(store);
    InputBindings::useDefaults();
    EXPECT_TRUE(InputBindings::load(store).empty());
    for (int i = 0; i < InputBindings::kActions; ++i) {
        const auto a = static_cast<A>(i);
        EXPECT_EQ(InputBindings::row(a).keys, InputBindings::defaultRow(a).keys) << InputBindings::row(a).label;
        EXPECT_EQ(InputBindings::row(a).buttons, InputBindings::defaultRow(a).buttons) << InputBindings::row(a).label;
    }
}

TEST_F(InputBindingsTest, AStoredValueThatNamesNoKeyGivesThatActionItsDefaultsAndSaysWhich) {
    store.setInt("BIND_FIRE_KEY_0", SDLK_f);
    store.setInt("BIND_FIRE_KEY_1", 12345678);  // no key at all
    store.setInt("BIND_FIRE_PAD_0", 99);        // no button
    store.setInt("BIND_GRENADE_KEY_0", SDLK_b);
    store.setInt("COIN", 40);
    const std::vector<std::string> said = InputBindings::load(store);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("BIND_FIRE_KEY_1"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("BIND_FIRE_PAD_0"), std::string::npos) << said[1];
    EXPECT_EQ(InputBindings::row(A::Fire).keys, InputBindings::defaultRow(A::Fire).keys);
    EXPECT_EQ(InputBindings::row(A::Fire).buttons, InputBindings::defaultRow(A::Fire).buttons);
    // Nothing else is lost: the good binding beside it, and the rest of the store.
    EXPECT_EQ(InputBindings::row(A::Grenade).keys, std::vector<KeyCode>{SDLK_b});
    EXPECT_EQ(store.getInt("BIND_FIRE_KEY_1"), 12345678);
    EXPECT_EQ(store.getInt("COIN"), 40);
}

TEST_F(InputBindingsTest, TheHelpLineNamesTheKeysBoundNow) {
    EXPECT_EQ(InputBindings::helpLine(), "Move: WASD / arrows    Aim: mouse / right stick    Fire: Space / J / left click    Change gun: Q    Grenade: G");
    InputBindings::bindKey(A::Fire, SDLK_f, store);
    InputBindings::bindKey(A::MoveUp, SDLK_i, store);  // alone: the arrows no longer make a set
    EXPECT_EQ(InputBindings::helpLine(), "Move: IASD    Aim: mouse / right stick    Fire: F / left click    Change gun: Q    Grenade: G");
    InputBindings::bindKey(A::MoveDown, SDLK_LSHIFT, store);
    EXPECT_EQ(InputBindings::helpLine(), "Move: I A LEFT SHIFT D    Aim: mouse / right stick    Fire: F / left click    Change gun: Q    Grenade: G");
}

}  // namespace
