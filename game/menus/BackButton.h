#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

// The back, home and go-to buttons of the menu scenes. Each press clicks, fades and loads
// its scene after a wait in game time; a transition cannot be cancelled.
class BackButton final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::Animator> animator;

    // The scene one below the active one, 1 s later (for scenes of index 1 or more).
    void back();
    // The main menu, 1 s later.
    void backHome();
    // `sceneIndex`, 0.5 s later.
    void backToScence(int sceneIndex);

private:
    engine::Sequence _back();
    engine::Sequence _backHome();
    engine::Sequence _backToScence(int sceneIndex);
};
