#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// Short effects through the one sound source on its own object, each by a fixed index of
// `audioClips`. The source plays one clip at a time: a new effect cuts off the last. It does
// not ignore the global sound pause.
class AudioManager final : public engine::Component {
public:
    // 0 unbox, 1 hand-gun reload, 2 bullet and wall, 3 gun empty, 4 health restored,
    // 5 hurt, 6 explosion, 7 coin. At least eight entries.
    std::vector<engine::AudioClipPtr> audioClips;

    static constexpr float kUnboxDelay = 0.05f;  // seconds of game time

    void onStart() override;

    // Takes clip 0 at once and plays whatever the source holds kUnboxDelay later.
    void playUnbox();
    void playHandGunReload();
    void playBulletAndWall();
    void playGunEmpty();
    void playHpRestore();
    void playHurt();
    void playExplosion();
    void playCoin();

private:
    void playNow(size_t index);
    engine::Sequence play();

    engine::AudioSource* audioSource = nullptr;
};
