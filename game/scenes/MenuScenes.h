#pragma once

#include "engine/core/Vec2.h"

namespace engine {
class GameObject;
class Scene;
namespace ui {
class CanvasGroup;
}
}  // namespace engine

// The builders of the menu scenes, by scene index (see SceneIndex).
void buildMainMenuScene(engine::Scene& s);          // 0
void buildMissionSelectionScene(engine::Scene& s);  // 1
void buildShopScene(engine::Scene& s);              // 2
void buildCreditsScene(engine::Scene& s);           // 7
void buildResultsScene(engine::Scene& s);           // 8
void buildGameEndScene(engine::Scene& s);           // 10
void buildEndlessMapsScene(engine::Scene& s);       // 11, the endless night's choice of map

// The music volume slider, its "value/100" readout and its link to the music, at `y` in
// `panel` (the settings dialogs of the main menu and of the pause menu).
void addVolumeRow(engine::Scene& s, engine::GameObject& panel, float y);

// The controls screen as a dialog on `canvas`, hidden until its show() (the settings dialogs'
// CONTROLS button).
class ControlsScreen;
ControlsScreen& addControlsDialog(engine::Scene& s, engine::GameObject& canvas);

// A mission's pause menu: the pause button "btnPause" in `hud` at `anchor` and `position`
// (inside `behind`, the group that stops taking input while paused), the pause, settings and
// exit dialogs on a canvas of their own, and Escape or gamepad Start to pause.
void addPauseMenu(engine::Scene& s, engine::GameObject& hud, engine::ui::CanvasGroup& behind,
                  engine::Vec2 anchor = {1.0f, 0.0f}, engine::Vec2 position = {-24.0f, 24.0f});
