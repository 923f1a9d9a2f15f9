#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "game/state/ports/RebornCountDown.h"

// The 3-2-1 countdown after a reborn (tag "count_down"): a display only, it holds nothing
// back. Needs a text label and an animation state machine (trigger "Start", a fresh one for
// each number) on its own object.
class CountDownScript final : public engine::Component, public RebornCountDown {
public:
    void onStart() override;
    // Starts _countDown on this component, ending a count still running.
    void countDown(int second) override;
    // 3, 2, 1, one second of game time each, then hidden. `second` does not change the count.
    engine::Sequence _countDown(int second);

private:
    engine::ui::Text* txt = nullptr;
    engine::SequenceHandle running_;
};
