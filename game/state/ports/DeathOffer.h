#pragma once

// The death dialog as the survivor sees it: it opens the dialog without knowing the interface
// that draws it.
class DeathOffer {
public:
    // The reborn offer (first and second death in a mission).
    virtual void ShowReborn() = 0;
    // The game-over state (third death).
    virtual void showGameOver() = 0;

protected:
    ~DeathOffer() = default;
};
