#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "game/state/InputBindings.h"

// The controls screen, on the root of its dialog: a row for every action with its keys and
// its gamepad buttons. Choosing a cell waits for the next key (or button), in real time so
// it works in the pause menu too: Escape cancels and so do 5 s without one. A key taken from
// another action is swapped, and the screen says so. RESET gives every action its defaults.
// Every change is kept in the store at once and takes effect at once.
class ControlsScreen final : public engine::Component {
public:
    static constexpr double kWaitSeconds = 5.0;

    // By action; a move row has no gamepad button (the stick moves).
    std::array<engine::ComponentRef<engine::ui::Button>, InputBindings::kActions> keyButtons, padButtons;
    engine::ComponentRef<engine::ui::Button> resetButton, closeButton;
    engine::ComponentRef<engine::ui::Text> prompt;
    engine::ComponentRef<engine::ui::FocusScope> scope;

    void onLoad() override;
    void onFrame() override;

    void show();
    void hide();
    // The cell of `action`: wait for a key, or for a gamepad button.
    void chooseKey(InputBindings::Action action);
    void chooseButton(InputBindings::Action action);
    void reset();
    // Escape or gamepad B on the screen: ends a wait (see onFrame), else closes it.
    void back();

    bool waiting() const { return waiting_; }
    // What the prompt line says now.
    const std::string& promptText() const;

private:
    void startWait(InputBindings::Action action, bool pad);
    void endWait(const std::string& message);
    void refresh();
    void setButtonsInteractable(bool on);

    bool waiting_ = false;
    bool pad_ = false;
    InputBindings::Action action_ = InputBindings::Fire;
    double waitStarted_ = 0.0;
    int64_t waitFrame_ = -1;  // the frame the wait began or ended: its presses were the interface's
    bool locked_ = false;     // the buttons take nothing until the frame after a wait
};
