#pragma once

// What the boss's death calls on the object named "MissionController" (the boss mission's
// ending), so the enemies need not know the missions' classes.
class BossFinale {
public:
    // The boss is dead: finish the mission.
    virtual void complete() = 0;

protected:
    ~BossFinale() = default;
};
