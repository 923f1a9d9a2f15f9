#pragma once

namespace engine {
class Scene;
}

// A walled yard to move and shoot in: floor and walls, a few low barriers that bullets fly
// over, the player followed by the camera, the ammunition label and the on-screen controls.
void buildArenaScene(engine::Scene& scene);

// The fight to have there until the mission maps exist: a dozen zombies, pickups, crates,
// fuel cans in groups that chain, and the kill readout. After buildArenaScene.
void populateArena(engine::Scene& scene);
