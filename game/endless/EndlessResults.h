#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/endless/EndlessBest.h"
#include "game/state/ports/DeathOffer.h"

class EndlessController;

// The results of an endless run, a modal dialog that opens at the survivor's death (it is the
// survivor's death dialog in this mode: there is no reborn). Children by index: 0 the title,
// 1 the figures, 2 the score rule, 3 "AGAIN" (back through the shop to the same map),
// 4 "MISSIONS" (mission selection). It starts hidden: the survivor hides its death dialog when
// loaded.
class EndlessResults final : public engine::Component, public DeathOffer {
public:
    engine::ComponentRef<EndlessController> controller;

    // Any death ends the run.
    void ShowReborn() override;
    void showGameOver() override;

    // Shows the run's figures and the map's best.
    void show(const EndlessBest& run, double seconds, bool newBest, const EndlessBest& best);
    bool shown() const { return shown_; }
    // The figures as shown, one line each.
    static std::string figuresText(const EndlessBest& run, double seconds, bool newBest, const EndlessBest& best);

    void again();
    void missions();

private:
    void leave(int sceneIndex);
    bool shown_ = false;
};
