#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "game/missions/QuestDialog.h"
#include "game/state/ports/BossFinale.h"

// The last mission's two-stage ending, on the object named "MissionController": seventy kills
// bring out the boss, and the boss's death completes the mission and loads the results.
class FinishMisson4 final : public engine::Component, public BossFinale {
public:
    engine::ComponentRef<QuestDialog> questDialog;
    engine::ComponentRef<engine::Animator> animator;  // may be absent: no fade
    engine::ObjectRef boss;                           // carries the BossController; hidden until the boss stage

    static constexpr int kKillTarget = 70;

    void onLoad() override;
    void onStart() override;
    // The boss stage begins at the first step with enough kills, once.
    void onPhysicsStep() override;

    // The boss is dead: the stars and the store as a finish zone does, then the fade and the results.
    void complete() override;
    // Back to mission selection at full speed with the sound on; no game code calls it.
    void missionComplete();

private:
    engine::Sequence _wait();
    engine::Sequence _Complete();
    void show(const std::string& text);

    bool isBossActive = false;
};
