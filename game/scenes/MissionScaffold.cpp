#include "game/scenes/MissionScaffold.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/audio/AudioManager.h"
#include "game/audio/KillSound.h"
#include "game/content/ContentTable.h"
#include "game/hud/HudLayout.h"
#include "game/hud/HudRects.h"
#include "game/missions/QuestDialog.h"
#include "game/player/CameraBounds.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/scenes/DialogFrame.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MissionGuides.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Templates.h"
#include "game/state/CustomMap.h"
#include "game/state/KEY.h"
#include "game/state/SaveLoadManager.h"

namespace {

QuestDialog& buildQuestDialog(engine::Scene& s, engine::GameObject& dialogs) {
    // Child 0 the title, child 1 the message (QuestDialog writes there), child 2 the OK button.
    // No wider than an upright phone's screen, so it never shrinks its button below a thumb's size.
    DialogFrame& frame = kit::dialog(s, dialogs, "questDialog", {640.0f, 380.0f});
    kit::dialogTitle(s, frame, "Title", CustomMap::missionTitle(KEY::currentMission));
    kit::dialogBody(s, frame, "Message", "", 32);
    auto& ok = kit::dialogButton(s, frame, "btnOK", "OK", 0);
    frame.defaultButton = ok;
    engine::GameObject& root = frame.gameObject();
    auto& dialog = root.addComponent<QuestDialog>();
    dialog.clickSound = root.addComponent<engine::AudioSource>(content::Library::shared().sound("button_click"));
    ok.onClick.add(kit::call(dialog, &QuestDialog::OK));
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
    // The map sets the bounds when it is built; before the camera, which reads them.
    auto& bounds = cameraObject.addComponent<CameraBounds>();
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 5.5f;
    camera.virtualCamera = rig;
    bounds.rig = rig;
    // The survivor is drawn in the middle of his sprite's square, at any turn.
    if (auto* look = player.getComponent<engine::SpriteRenderer>(); look && look->sprite())
        bounds.survivorHalf = std::max(look->sprite()->worldSize().x, look->sprite()->worldSize().y) * 0.5f;
    bounds.camera = camera;
    auto& shaker = cameraObject.addComponent<CameraController>();
    shaker.VirtualCamera = rig;

    // The scene's short effects (the walls' bullet strikes), and the cry of every kill.
    engine::GameObject& effects = s.createObject("AudioManager");
    effects.addComponent<engine::AudioSource>();
    auto& manager = effects.addComponent<AudioManager>();
    auto& assets = content::Library::shared();
    for (const char* clip : {"unbox", "reload_pistol", "bullet_wall", "gun_empty", "pickup_restore_hp", "hurt",
                             "explosion", "pickup_money"})
        manager.audioClips.push_back(assets.sound(clip));
    effects.addComponent<KillSound>().sound = effects.addComponent<engine::AudioSource>(assets.sound("zombie_death"), 0.7f);

    MissionHud hud = buildMissionHud(s, player);
    player.child(0)->getComponent<Gun>()->cameraController = shaker;
    // The objective, top centre, between the readouts.
    engine::GameObject& questPanel =
        kit::image(s, *hud.canvas, "QuestPanel", "ui_panel", {0.5f, 0}, {0, 20}, {520, 56}, {1, 1, 1, 0.85f});
    kit::text(s, questPanel, "txtQuest", "", 26, {0.5f, 0.5f}, {0, 0}, {500, 50});
    hud.layout->questPanel = *questPanel.getComponent<engine::ui::RectTransform>();
    // The camera keeps the survivor out from under every panel and control.
    engine::ComponentRef<HudRects> rects(buildMissionGuides(s, hud));
    bounds.hudRects = [rects](std::vector<engine::ui::Rect>& into, engine::Vec2& screen) {
        if (const HudRects* r = rects.get()) r->collect(into, screen);
    };
    out.questDialog = &buildQuestDialog(s, *hud.dialogs);
    return out;
}
