#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "game/scenes/SceneTable.h"
#include "game/state/InputBindings.h"

// The headless services, the game's input bindings and its scene table on an engine: what a
// test needs to load any scene of the game as the program does. Returns why the services
// could not be made, or nothing.
inline std::string startGameServices(engine::Engine& engine, engine::PlatformServices& services) {
    std::string error;
    if (!services.create(engine, engine::PlatformOptions{}, nullptr, false, error)) return error;
    // Bindings are game-wide, as KEY is: each test starts from the defaults.
    InputBindings::useDefaults();
    InputBindings::declare(*services.input());
    registerScenes(engine.scenes());
    return {};
}
