#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"

// Plays `sound` whenever `label` shows a new text: the tick of each number of a countdown.
// A label hidden and shown again with the same text ticks again.
class SoundOnTextChange final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Text> label;
    engine::ComponentRef<engine::AudioSource> sound;

    void onFrame() override;

private:
    std::string shown_;
    bool wasShown_ = false;
};
