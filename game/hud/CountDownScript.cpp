#include "game/hud/CountDownScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

void CountDownScript::onStart() {
    txt = gameObject().getComponent<engine::ui::Text>();
    if (txt) txt->setEnabled(false);
}

void CountDownScript::countDown(int second) {
    // A reborn during the last one's count starts again from 3; the old count would hide the
    // label in the middle of the new one.
    if (running_) stopSequence(running_);
    running_ = startSequence(_countDown(second));
}

engine::Sequence CountDownScript::_countDown(int) {
    if (!txt) txt = gameObject().getComponent<engine::ui::Text>();
    txt->setEnabled(true);
    for (int counter = 3; counter > 0; --counter) {
        txt->text = std::to_string(counter);
        if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("Start");
        co_await engine::wait(1.0);
    }
    txt->setEnabled(false);
}
