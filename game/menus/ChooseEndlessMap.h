#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

// The endless night's choice of map: a press picks the map and goes on to the shop, which
// then starts the run on it; back returns to mission selection.
class ChooseEndlessMap final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::Animator> animator;
    std::vector<std::string> maps;  // the map files offered, in the order of their buttons

    // Bound to the button of maps[index].
    void choose(int index);
    void back();

private:
    engine::Sequence _load(int sceneIndex);
    bool leaving_ = false;
};
