/*
 * Looks the label up once at start; with no child 1 or text, updates do nothing.
 */
#include "game/hud/CoinUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"

void CoinUI::onStart() {
    if (engine::GameObject* label = gameObject().child(1)) txtCoin = label->getComponent<engine::ui::Text>();
}

void CoinUI::updateCoin() {
    if (txtCoin) txtCoin->text = std::to_string(KEY::coin);
}
