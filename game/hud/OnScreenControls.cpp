#include "game/hud/OnScreenControls.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/state/InputBindings.h"

bool OnScreenControls::triggerPressed(int axis) const {
    auto& input = engine().get<engine::Input>();
    constexpr float kPressed = 0.5f;
    return input.frame().gamepadAxes[axis] >= kPressed && input.previousFrame().gamepadAxes[axis] < kPressed;
}

bool OnScreenControls::clickedField(const engine::Input& input) const {
    // A click on a button of the HUD presses the button; anywhere else it is a shot.
    const engine::PointerState* mouse = input.pointer(0);
    if (!mouse || !mouse->pressed || mouse->touch) return false;
    auto* ui = engine().find<engine::ui::UiSystem>();
    return !ui || !ui->pointerOverInterface(0);
}

void OnScreenControls::onEnable() {
    // Shown with the controls (the scene's start, a dialog closed): no joystick on a desktop
    // even for the first frame.
    if (auto* input = engine().find<engine::Input>(); input && !input->isHandheld())
        if (engine::GameObject* stick = gameObject().child(0)) stick->setActive(false);
}

void OnScreenControls::onFrame() {
    auto* input = engine().find<engine::Input>();
    if (!input) return;
    const bool desktop = input->deviceKind() == engine::DeviceKind::Desktop;
    if (helpLine) {
        helpLine->gameObject().setActive(desktop);
        // Rebound on the controls screen (from the pause menu): the line names the new keys.
        if (bindingsShown_ != InputBindings::changes()) {
            bindingsShown_ = InputBindings::changes();
            helpLine->text = InputBindings::helpLine();
        }
    }
    // The joystick (child 0) does nothing on a desktop, where the keys walk: it shows from
    // the first touch on. The buttons stay, and work with a click.
    if (engine::GameObject* stick = gameObject().child(0)) stick->setActive(!desktop);
    if (!desktop) return;
    // Without the game's bindings (a scene built on its own, as tests do) only the on-screen
    // buttons work; an undefined action would stop a debug build.
    auto down = [input](const char* action) { return input->hasAction(action) && input->actionDown(action); };
    if (gun && (down(InputBindings::kFire) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) || clickedField(*input)))
        gun->FireBullet();
    if (player && down(InputBindings::kChangeGun)) player->changeGun();
    if (gun && (down(InputBindings::kThrowBomb) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERLEFT))) gun->thrownBomb();
}
