#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// The dark wall (object named "wall_search_light", solid) that blocks the way until the
// flashlight is found. Its message shows once per touch.
class WallFlashLight final : public engine::Component {
public:
    engine::ObjectRef questDialog;  // carries the QuestDialog

    void onContactStay(engine::Contact& contact) override;
    void onContactEnd(engine::Contact& contact) override;

private:
    bool isShow = false;
};
