#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

// How the menus leave a scene: a click, the transition animator's "FadeIn", a wait in game
// time inside a timed sequence of the leaving component, then the load. This is the first
// half, which every leaving operation runs at once; the wait and the load are each
// operation's own sequence.
class SceneTransition {
public:
    SceneTransition() = delete;
    static constexpr const char* kFadeIn = "FadeIn";
    // Plays the click (when there is one) and sets "FadeIn" (when there is an animator).
    static void begin(const engine::ComponentRef<engine::AudioSource>& click,
                      const engine::ComponentRef<engine::Animator>& animator);
};
