#pragma once

#include "engine/core/Component.h"

// Copies the lasting part of KEY from the preference store when its scene loads and back
// when its scene is left. The engine destroys the old scene before it builds the new one,
// so the save of the scene being left always comes before the load of the next.
class SaveLoadManager final : public engine::Component {
public:
    void load();
    void save();

    void onLoad() override { load(); }
    void onDestroy() override { save(); }
};
