#pragma once

// The survivor as a kill's progress sees it (on the object tagged "Player"): the level-up is
// the survivor's to announce, with its own sound and message, without the enemies knowing
// the player's classes.
class Survivor {
public:
    // Enough experience for the next level: one level more, heard and shown.
    virtual void levelUp() = 0;

protected:
    ~Survivor() = default;
};
