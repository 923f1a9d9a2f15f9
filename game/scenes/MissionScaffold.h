#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class QuestDialog;

// What every mission scene has, built in code: the lasting-state SaveLoadManager, the
// survivor (tag "Player"), the camera rig following it, the HUD with the objective label
// "txtQuest" and the ammunition, the on-screen controls (tag "GameController", joystick on
// child 0), the quest dialog "questDialog" and the fade overlay (tag "fade_animation"). The
// map then places everything in the world, linking to these by name and tag.
struct MissionScaffold {
    engine::GameObject* player = nullptr;
    QuestDialog* questDialog = nullptr;

    static MissionScaffold build(engine::Scene& scene);
};
