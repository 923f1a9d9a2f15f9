#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"

class CountDownScript;
class DeadDialog;
class DialogFrame;
class HudLayout;
class NotificationScript;

// What buildMissionHud made, for the scene builder to link further (a mission's own dialogs
// go under `dialogs`, above the fade and the readouts).
struct MissionHud {
    engine::GameObject* canvas = nullptr;        // the readouts and controls
    engine::GameObject* controls = nullptr;      // tag "GameController", joystick on child 0
    engine::ui::Text* ammoText = nullptr;
    NotificationScript* notification = nullptr;  // tag "notification"
    CountDownScript* countDown = nullptr;        // tag "count_down"
    engine::GameObject* dialogs = nullptr;       // a canvas above the HUD, for modal dialogs
    engine::GameObject* fade = nullptr;          // tag "fade_animation": "ShowMenu", "HideMenu", "FadeIn"
    DeadDialog* deadDialog = nullptr;            // the survivor's death dialog, inactive until a death
    HudLayout* layout = nullptr;                 // fits the top row to the screen; the objective is added later
};

// The in-mission interface every mission scene has, laid out for a phone held sideways:
// readouts along the top, the joystick bottom left, fire, gun change and grenade bottom
// right, the notification line under the readouts, the countdown in the middle, the fade
// overlay and the dialogs above them all, the frame-time readout small in the bottom-right
// corner.
// `player` is the survivor (its gun on child 0); its fire, gun-change and grenade controls and
// its death dialog are linked here.
MissionHud buildMissionHud(engine::Scene& scene, engine::GameObject& player);

// The boss's health bar in the HUD's top row (`canvas`, the HUD or a canvas of its own): a
// kit bar named "BossHealthBar" labelled "BOSS", for BossController::healthBar.
engine::GameObject& addBossBar(engine::Scene& scene, engine::GameObject& canvas);
