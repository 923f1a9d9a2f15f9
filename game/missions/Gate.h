#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class QuestDialog;

// A locked door with a solid collider. The survivor walking into it while the object named
// "key" still lies in the scene is told so; afterwards the first touch opens it (animation
// trigger "OpenDoor" on its own animator).
class Gate final : public engine::Component {
public:
    engine::ComponentRef<QuestDialog> questDialog;

    void onContactBegin(engine::Contact& contact) override;

    bool opened() const { return isOpen; }

private:
    bool isOpen = false;
};
