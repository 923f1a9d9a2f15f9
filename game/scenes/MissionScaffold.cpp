#include "game/scenes/MissionScaffold.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "game/content/ContentTable.h"
#include "game/missions/QuestDialog.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Templates.h"
#include "game/state/SaveLoadManager.h"

namespace {

QuestDialog& buildQuestDialog(engine::Scene& s, engine::GameObject& canvas) {
    // Child 0 the panel, child 1 the message (QuestDialog writes there), child 2 the OK button.
    engine::GameObject& root = s.createObject("questDialog", &canvas);
    root.addComponent<engine::ui::RectTransform>().stretch();
    root.addComponent<engine::ui::Image>().color = {0, 0, 0, 0.55f};  // dims the game and takes the touches
    kit::image(s, root, "Panel", "ui_panel", {0.5f, 0.5f}, {0, 0}, {760, 360});
    auto& message = kit::text(s, root, "Message", "", 34, {0.5f, 0.5f}, {0, -40}, {660, 200});
    message.color = {1, 1, 1, 1};
    engine::GameObject& ok = kit::image(s, root, "btnOK", "ui_button", {0.5f, 0.5f}, {0, 110}, {220, 84});
    auto& button = ok.addComponent<engine::ui::Button>();
    button.targetGraphic = ok.getComponent<engine::ui::Image>();
    kit::text(s, ok, "Label", "OK", 36, {0.5f, 0.5f}, {0, 0}, {200, 70});
    auto& dialog = root.addComponent<QuestDialog>();
    dialog.clickSound = root.addComponent<engine::AudioSource>(content::Library::shared().sound("button_click"));
    button.onClick.add(kit::call(dialog, &QuestDialog::OK));
    return dialog;
}

}  // namespace

MissionScaffold MissionScaffold::build(engine::Scene& s) {
    configureLayers(s.engine());
    MissionScaffold out;
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();

    // The survivor (the map's player start moves it), with the camera rig following it.
    engine::GameObject& player = s.instantiate(*templates::player(), {0, 0}, 0.0f);
    out.player = &player;
    engine::GameObject& cameraObject = s.createObject("Main Camera");
    cameraObject.setTag(engine::Camera::kMainTag);
    auto& rig = cameraObject.addComponent<engine::VirtualCamera>();
    rig.follow = player;
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 5.5f;
    camera.virtualCamera = rig;
    auto& shaker = cameraObject.addComponent<CameraController>();
    shaker.VirtualCamera = rig;

    // The readouts, controls, notification line, countdown, death dialog, pause menu and fade.
    MissionHud hud = buildMissionHud(s, player);
    player.child(0)->getComponent<Gun>()->cameraController = shaker;
    // The objective, top centre between the readouts.
    engine::GameObject& questPanel = kit::image(s, *hud.canvas, "QuestPanel", "ui_panel", {0.5f, 0}, {0, 20},
                                                {580, 60}, {1, 1, 1, 0.85f});
    auto& quest = kit::text(s, questPanel, "txtQuest", "", 28, {0.5f, 0.5f}, {0, 0}, {560, 54});
    quest.gameObject().setName("txtQuest");
    out.questDialog = &buildQuestDialog(s, *hud.dialogs);
    return out;
}
