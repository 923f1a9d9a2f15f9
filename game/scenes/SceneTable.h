#pragma once

#include "game/state/SceneIndex.h"

namespace engine {
class SceneManager;
}

// Registers the builder of every scene of the game.
void registerScenes(engine::SceneManager& scenes);
