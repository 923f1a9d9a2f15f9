#include "game/menus/MenuFixture.h"

#include "game/menus/ControlsScreen.h"
#include "game/player/Gun.h"

namespace menutest {
namespace {

// The controls screen of the main menu's settings, driven by one device alone as a player
// without a mouse would: focus moves until it reaches the button wanted, then it is pressed.
class ControlsScreenTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
        load(SceneIndex::MainMenu);
    }
    void TearDown() override {
        InputBindings::useDefaults();
        MenuFixture::TearDown();
    }
    std::string focusedName() {
        auto* f = ui().focused();
        return f ? f->gameObject().name() : "";
    }
    // Steps the focus with `next` until `name` has it, then presses `submit`.
    void reachAndPress(const std::string& name, const std::function<void()>& next, const std::function<void()>& submit) {
        for (int i = 0; i < 30 && focusedName() != name; ++i) next();
        ASSERT_EQ(focusedName(), name);
        submit();
    }
    void byKeys(const std::string& name) {
        reachAndPress(name, [this] { press(SDLK_TAB); }, [this] { press(SDLK_RETURN); });
    }
    void byPad(const std::string& name) {
        // Along a row until the focus goes no further, down, and back along the next, as a
        // player sweeping the screen would (a slider keeps left and right for itself).
        int along = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        reachAndPress(
            name,
            [this, &along] {
                const std::string before = focusedName();
                pressButton(along);
                if (focusedName() != before) return;
                pressButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                along = along == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                                                  : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            },
            [this] { pressButton(SDL_CONTROLLER_BUTTON_A); });
    }
    ControlsScreen& screen() { return *find<ControlsScreen>(); }
};

TEST_F(ControlsScreenTest, TheKeyboardAloneRebindsFireAndTheNewKeyFiresInAMission) {
    press(SDLK_DOWN);  // a first key press shows the focus
    byKeys("btnSetting");
    byKeys("btnControls");
    ASSERT_TRUE(object("ControlsDialog")->activeSelf());
    byKeys("btnKey_FIRE");
    EXPECT_TRUE(screen().waiting());
    EXPECT_NE(screen().promptText().find("PRESS A KEY FOR FIRE"), std::string::npos) << screen().promptText();
    press(SDLK_f);
    EXPECT_FALSE(screen().waiting());
    EXPECT_EQ(textOf("btnKey_FIRE"), "F");
    EXPECT_EQ(prefs().getInt("BIND_FIRE_KEY_0"), SDLK_f);
    // The press that was bound did not also reach a button: the screen is still open and idle.
    EXPECT_TRUE(object("ControlsDialog")->activeSelf());

    press(SDLK_ESCAPE);  // back to the settings, then out of them
    EXPECT_FALSE(object("ControlsDialog")->activeSelf());
    EXPECT_TRUE(object("SettingDialog")->activeSelf());

    load(SceneIndex::Mission1);
    seconds(1);
    press(SDLK_RETURN);  // the mission's quest dialog: OK; the controls come back a second later
    seconds(1.5);
    Gun* gun = find<Gun>();
    ASSERT_NE(gun, nullptr);
    const int before = gun->ammoPistol;
    press(SDLK_SPACE);
    EXPECT_EQ(gun->ammoPistol, before) << "Space fires no longer";
    press(SDLK_f);
    EXPECT_EQ(gun->ammoPistol, before - 1);
    EXPECT_EQ(textOf("KeysHelp"), "Move: WASD / arrows    Aim: mouse / right stick    Fire: F / left click    Change gun: Q    Grenade: G");
}

TEST_F(ControlsScreenTest, TheGamepadAloneRebindsChangeGunAndResetUndoesIt) {
    pressButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    byPad("btnSetting");
    byPad("btnControls");
    byPad("btnPad_CHANGE_GUN");
    EXPECT_TRUE(screen().waiting());
    pressButton(SDL_CONTROLLER_BUTTON_B);  // B is a button like any other while it waits
    EXPECT_FALSE(screen().waiting());
    EXPECT_EQ(textOf("btnPad_CHANGE_GUN"), "B");
    EXPECT_TRUE(object("ControlsDialog")->activeSelf());
    EXPECT_EQ(prefs().getInt("BIND_CHANGE_GUN_PAD_0"), SDL_CONTROLLER_BUTTON_B);
    byPad("btnReset");
    EXPECT_EQ(textOf("btnPad_CHANGE_GUN"), "Y");
    EXPECT_EQ(prefs().getInt("BIND_CHANGE_GUN_PAD_0"), SDL_CONTROLLER_BUTTON_Y);
    pressButton(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(object("ControlsDialog")->activeSelf());
}

TEST_F(ControlsScreenTest, EscapeOrFiveSecondsEndTheWaitWithNothingChanged) {
    click("btnSetting");
    click("btnControls");
    click("btnKey_GRENADE");
    frame();
    press(SDLK_ESCAPE);
    EXPECT_FALSE(screen().waiting());
    EXPECT_TRUE(object("ControlsDialog")->activeSelf()) << "Escape ended the wait, not the screen";
    EXPECT_EQ(textOf("btnKey_GRENADE"), "G / L");

    click("btnKey_GRENADE");
    seconds(4.9);
    EXPECT_TRUE(screen().waiting());
    seconds(0.2);
    EXPECT_FALSE(screen().waiting());
    EXPECT_NE(screen().promptText().find("UNCHANGED"), std::string::npos) << screen().promptText();
    EXPECT_FALSE(prefs().hasKey("BIND_GRENADE_KEY_0"));
}

}  // namespace
}  // namespace menutest
