#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

// The mission results screen: the kills, the coins picked up and the star picture of the
// mission just finished, a fanfare 0.7 s after the screen starts, and OK on to mission
// selection, or after the fourth mission to the game end.
class MissionComplete final : public engine::Component {
public:
    static constexpr double kFanfareDelay = 0.7;

    engine::ComponentRef<engine::ui::Text> txtZombie;
    engine::ComponentRef<engine::ui::Text> txtCoin;
    engine::ComponentRef<engine::AudioSource> clickSound;
    // The fanfare.
    engine::ComponentRef<engine::AudioSource> sound;
    engine::ComponentRef<engine::Animator> animator;
    engine::ComponentRef<engine::ui::Image> starImg;
    // Index 0 to 5: the picture for that many stars.
    std::vector<engine::SpritePtr> sprites;

    void OK();

    void onLoad() override;
    void onStart() override;

private:
    engine::Sequence _sound();
    engine::Sequence _OK();
};
