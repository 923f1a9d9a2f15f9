#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class QuestDialog;

// A key lying in the scene (its object named "key", with a trigger collider); the survivor
// takes it by walking over it, which lets the gate open.
class KeyItem final : public engine::Component {
public:
    engine::ComponentRef<QuestDialog> questDialog;

    void onTriggerBegin(engine::Collider& other) override;
};
