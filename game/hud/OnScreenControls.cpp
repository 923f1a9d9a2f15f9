#include "game/hud/OnScreenControls.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"

void OnScreenControls::onLoad() {
    auto* input = engine().find<engine::Input>();
    if (!input) return;
    // Space stays free for the interface's Submit only while a button has focus; in play
    // nothing on the controls takes focus, so Space fires.
    if (!input->hasAction(kFire))
        input->defineAction(kFire, {{SDLK_SPACE, SDLK_j, SDLK_KP_0},
                                    {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}});
    if (!input->hasAction(kChangeGun))
        input->defineAction(kChangeGun, {{SDLK_q, SDLK_k}, {SDL_CONTROLLER_BUTTON_Y}});
    if (!input->hasAction(kThrowBomb))
        input->defineAction(kThrowBomb, {{SDLK_g, SDLK_l}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}});
}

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
    if (gun && (input->actionDown(kFire) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT))) gun->FireBullet();
    if (player && input->actionDown(kChangeGun)) player->changeGun();
    if (gun && (input->actionDown(kThrowBomb) || triggerPressed(SDL_CONTROLLER_AXIS_TRIGGERLEFT))) gun->thrownBomb();
}
