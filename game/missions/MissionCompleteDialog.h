#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

// An in-mission results dialog (kills and coins) with OK back to mission selection. No game
// code opens it; a scene may bind `show` to an event. Its object holds the kills label as
// child 0 of child 1 and the coins label as child 0 of child 2.
class MissionCompleteDialog final : public engine::Component {
public:
    // Played when the dialog opens.
    engine::ComponentRef<engine::AudioSource> audio;

    // Does nothing while the dialog is open.
    void show();
    void OK();

    void onStart() override;

private:
    // The fade overlay's, on the object tagged "fade_animation".
    engine::ComponentRef<engine::Animator> fade;
};
