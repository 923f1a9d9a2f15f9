#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// The pause menu of a mission: the pause dialog stops the game (time scale 0, 0.3 s after it
// opens) and pauses the sound; from it the player resumes, switches the music and the
// shooting effect in the settings dialog, or leaves for mission selection through the exit
// confirmation. Its operations are bound to buttons; it lives on an object that stays active.
class PauseDialogScript final : public engine::Component {
public:
    // The wait between opening and the stop, so "ShowMenu" has begun when time stands still.
    static constexpr double kStopDelay = 0.3;
    static constexpr double kExitDelay = 0.2;

    engine::ComponentRef<engine::Animator> animator;
    engine::ObjectRef pauseDialog;
    // Set to ignore the global sound pause.
    engine::ComponentRef<engine::AudioSource> clickSound;
    // What lies behind the dialog; takes no input while the dialog is open.
    engine::ComponentRef<engine::ui::CanvasGroup> canvasGroup;
    engine::ObjectRef settingDialog;
    engine::ObjectRef confirmDialog;
    engine::ComponentRef<engine::ui::Text> btnBG_Music;
    engine::ComponentRef<engine::ui::Text> btnShootEffect;

    // The pause button; does nothing while the pause dialog is open.
    void showDialog();
    void hideDialog();
    void resume();
    void exitConfirm();
    void exitConfirmCancel();
    void exitConfirmOK();
    void showSettingDialog();
    void hideSettingDialog();
    void updateSettingUI();
    void toggle_BG_MusicSetting();
    void toggle_ShootEffectSetting();

    void onLoad() override;
    void onStart() override;

private:
    engine::Sequence showDialog_Wait();
    engine::Sequence _exit();
    void click();

    // The drop to time scale 0 still to come; withdrawn by a resume or a confirmed exit
    // within the first 0.3 s.
    engine::SequenceHandle pendingStop_{};
};
