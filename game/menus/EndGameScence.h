#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

// The OK button of the game end: click, fade, and the main menu a second later.
class EndGameScence final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::Animator> animator;

    void OK();

private:
    engine::Sequence _OK();
};
