#pragma once

namespace engine {
class Scene;
}

// A walled yard to move and shoot in: floor and walls, a few low barriers that bullets fly
// over, the player followed by the camera, the ammunition label and the on-screen controls.
void buildArenaScene(engine::Scene& scene);
