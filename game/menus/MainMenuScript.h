#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"

// The main menu: the way to mission selection and the credits, and the settings dialog with
// the music and shooting-effect switches. On the first run it writes both switches as on.
// On a desktop it also quits the game, after asking (a phone or a browser tab is left by
// its own means, so there the QUIT button is hidden and Escape asks nothing).
class MainMenuScript final : public engine::Component {
public:
    engine::ObjectRef gameMenu;
    engine::ObjectRef settingDialog;
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::ui::Text> btnBG_Music;
    engine::ComponentRef<engine::ui::Text> btnShootEffect;
    engine::ComponentRef<engine::Animator> animator;
    engine::ObjectRef quitButton;
    engine::ObjectRef quitDialog;

    // Mission selection, 0.5 s after the click.
    void play();
    // The credits, 0.5 s after the click.
    void credit();
    void setting();
    void hideSettingDialog();
    void toggle_BG_MusicSetting();
    void toggle_ShootEffectSetting();
    // The QUIT button and Escape: the confirmation, on a desktop only.
    void askQuit();
    // The confirmation's QUIT: the run ends after this frame.
    void quit();
    void hideQuitDialog();
    // A window on a desktop computer, not a browser and not a handheld.
    bool canQuit() const;

    void onLoad() override;
    void onStart() override;
    void onFrame() override;

private:
    // Both switch captions from the stored values.
    void updateSettingUI();
    engine::Sequence wait();
    engine::Sequence _credit();
};
