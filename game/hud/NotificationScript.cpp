#include "game/hud/NotificationScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

void NotificationScript::onStart() {
    txt = gameObject().getComponent<engine::ui::Text>();
    if (txt) txt->setEnabled(false);
}

void NotificationScript::showMessage(const std::string& message) {
    if (showing_) stopSequence(showing_);
    showing_ = startSequence(_showMessage(message));
}

engine::Sequence NotificationScript::_showMessage(std::string message) {
    // A message may come before this line's first frame (a pickup in the first physics step).
    if (!txt) txt = gameObject().getComponent<engine::ui::Text>();
    txt->setEnabled(false);
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("Show");
    txt->text = message;
    txt->setEnabled(true);
    co_await engine::wait(kShowSeconds);
    txt->setEnabled(false);
}
