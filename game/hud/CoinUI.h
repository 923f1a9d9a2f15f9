#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

// The coin readout: KEY::coin on the text label of child 1, rewritten every physics step.
class CoinUI final : public engine::Component {
public:
    void onStart() override;
    void onPhysicsStep() override { updateCoin(); }
    void updateCoin();

private:
    engine::ui::Text* txtCoin = nullptr;
};
