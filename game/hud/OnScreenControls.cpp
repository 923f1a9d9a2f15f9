#include "game/hud/OnScreenControls.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/state/InputBindings.h"

bool OnScreenControls::triggerPressed(int axis) const {
    auto& input = engine().get<engine::Input>();
    constexpr float kPressed = 0.5f;
    return input.frame().gamepadAxes[axis] >= kPressed && input.previousFrame().gamepadAxes[axis] < kPressed;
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
    if (!desktop) return;
    // Without the game's bindings (a scene built on its own, as tests do) only the on-screen
    // buttons work; an undefined action would stop a debug build.
    auto down = [input](const char* action) { return input->hasAction(action) && input->actionDown(action); };
    if (gun && (down(InputBindings::kFire) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT))) gun->FireBullet();
    if (player && down(InputBindings::kChangeGun)) player->changeGun();
    if (gun && (down(InputBindings::kThrowBomb) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERLEFT))) gun->thrownBomb();
}
