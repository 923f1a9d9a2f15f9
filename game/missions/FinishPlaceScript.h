#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"

namespace engine {
class PrefStore;
}

// The finish zone: a trigger the survivor must reach with `killZombies` kills. Reaching it
// stores the stars and the unlock, fades out and loads the mission results. The scene puts it
// on a layer only the survivor touches, so a zombie or a pickup lying in it completes nothing.
class FinishPlaceScript final : public engine::Component {
public:
    engine::ObjectRef questDialog;  // carries the QuestDialog
    int killZombies = 0;            // the kill target
    engine::ComponentRef<engine::Animator> animator;  // may be absent: no fade

    void onLoad() override;
    void onStart() override;
    void onTriggerBegin(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    // The completion bookkeeping, then the fade and the load of the results.
    void complete();

    // Stars from 2 to 5 for a completion with `killTarget` (3; +1 for more kills than asked,
    // +1 at full health, −1 when hurt more than twice), stored in KEY::star and, by the
    // current mission, in the store with the next mission's unlock. Mission 4's finish shares it.
    static void storeCompletion(engine::PrefStore& prefs, int killTarget);

private:
    engine::Sequence _start();
    engine::Sequence _Complete();
    void showReminder();
};
