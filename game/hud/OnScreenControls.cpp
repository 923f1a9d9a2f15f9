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
    if (helpLine) helpLine->gameObject().setActive(desktop);
    if (!desktop) return;
    if (gun && (input->actionDown(InputBindings::kFire) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT))) gun->FireBullet();
    if (player && input->actionDown(InputBindings::kChangeGun)) player->changeGun();
    if (gun && (input->actionDown(InputBindings::kThrowBomb) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERLEFT))) gun->thrownBomb();
}
