#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class HudRects;
struct MissionHud;

// What shows the player the way in a mission: the arrow to the current goal and the minimap
// (with its button on a handheld). Built into the
// HUD's canvas after the objective panel (the arrow keeps below it), under the dialogs. Returns
// the HUD's rectangles the camera keeps the survivor out of.
HudRects& buildMissionGuides(engine::Scene& scene, const MissionHud& hud);
