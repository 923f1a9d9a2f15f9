#include "game/state/InputBindings.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

void InputBindings::declare(engine::Input& input) {
    // The stick's y grows downward; the survivor's up is positive.
    input.defineAxis(kHorizontal, {{SDLK_LEFT, SDLK_a}, {SDLK_RIGHT, SDLK_d}, SDL_CONTROLLER_AXIS_LEFTX, false});
    input.defineAxis(kVertical, {{SDLK_DOWN, SDLK_s}, {SDLK_UP, SDLK_w}, SDL_CONTROLLER_AXIS_LEFTY, true});
    // Space stays free for the interface's Submit only while a button has focus; in play
    // nothing on the controls takes focus, so Space fires.
    input.defineAction(kFire, {{SDLK_SPACE, SDLK_j, SDLK_KP_0},
                               {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}});
    input.defineAction(kChangeGun, {{SDLK_q, SDLK_k}, {SDL_CONTROLLER_BUTTON_Y}});
    input.defineAction(kThrowBomb, {{SDLK_g, SDLK_l}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}});
    // The minimap: M, and the pad's Back (Start pauses).
    input.defineAction(kToggleMap, {{SDLK_m}, {SDL_CONTROLLER_BUTTON_BACK}});
}
