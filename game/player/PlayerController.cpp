#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/player/Gun.h"
#include "game/state/KEY.h"

void PlayerController::onLoad() {
    animator = gameObject().getComponent<engine::Animator>();
    spriteRenderer = gameObject().getComponent<engine::SpriteRenderer>();
    if (deadSound) deadSound->ignoreListenerPause = true;
    if (hurtAudio) hurtAudio->ignoreListenerPause = true;
    if (footStepAudio) footStepAudio->setVolume(0.5f);
    if (deadDialog) deadDialog->setActive(false);
    if (engine::GameObject* c = scene().findWithTag("GameController")) {
        controller = c;
        if (engine::GameObject* stick = c->child(0)) joystick = stick->getComponent<engine::ui::Joystick>();
    }
}

void PlayerController::onStart() {
    rig2d = gameObject().getComponent<engine::Rigidbody>();
    // Where the survivor stands at the start counts as the last step's position, so the
    // first step does not hear a footstep for the distance from the world's origin.
    lastPosition = rig2d->position();
    KEY::hp = KEY::max_hp;
    loadGun();
}

float PlayerController::AngleBetweenTwoPoints(engine::Vec3 a, engine::Vec3 b) {
    return std::atan2(a.y - b.y, a.x - b.x) * 57.29578f + 180.0f;
}

void PlayerController::onPhysicsStep() {
    if (KEY::hp <= 0) return;
    float h = 0.0f, v = 0.0f;
    if (joystick) {
        h = joystick->horizontal();
        v = joystick->vertical();
    }
    auto* input = engine().find<engine::Input>();
    if (input && input->deviceKind() == engine::DeviceKind::Desktop) {
        h = input->axis("Horizontal");
        v = input->axis("Vertical");
    }
    const float step = engine().time().physicsStep();
    const float speed = static_cast<float>(KEY::speed);
    rig2d->moveTo(rig2d->position() + engine::Vec2{h, v} * speed * step);

    if (std::fabs(h) > 0.01f && std::fabs(v) > 0.01f) {
        engine::Vec3 q = gameObject().position();
        if (engine::Camera* cam = engine::Camera::main(scene())) q = cam->worldToViewport(q);
        q.z = 0.0f;
        gameObject().setRotation(AngleBetweenTwoPoints(q, q + engine::Vec3{h, v, 0.0f}));
    }

    const engine::Vec2 now = rig2d->position();
    const float moved = engine::Vec2::distance(lastPosition, now);
    if (footStepAudio) {
        if (moved >= 0.01f && !footStepAudio->isPlaying())
            footStepAudio->play();
        else if (moved < 0.01f && footStepAudio->isPlaying())
            footStepAudio->stop();
    }
    lastPosition = now;
}

void PlayerController::changeGun() {
    switch (KEY::GUN) {
        case 0: KEY::GUN = KEY::isShotGunUnlock ? 1 : KEY::isRifleUnlock ? 2 : 0; break;
        case 1: KEY::GUN = KEY::isRifleUnlock ? 2 : 0; break;
        case 2: KEY::GUN = 0; break;
        default: break;
    }
    loadGun();
}

void PlayerController::loadGun() {
    engine::AnimatorControllerPtr controllers[] = {handGun, shortGun, rifleGun};
    if (KEY::GUN >= 0 && KEY::GUN <= 2) {
        engine().prefs().setInt(KEY::GUN_MODE, KEY::GUN);
        if (animator) animator->setController(controllers[KEY::GUN]);
    }
    updateAmmo();
}

void PlayerController::updateAmmo() {
    if (engine::GameObject* gun = gameObject().child(0))
        if (auto* g = gun->getComponent<Gun>()) g->updateAmmo();
}

void PlayerController::hurt(int damage) {
    if (KEY::isMissionComplete) return;
    KEY::hurtCount += 1;
    KEY::hp -= damage;
}

void PlayerController::levelUp() {
    KEY::level += 1;
    KEY::exp = 0;
    KEY::deriveFromLevel();
    engine().prefs().setInt(KEY::LEVEL, KEY::level);
}

void PlayerController::turnOnFlashLight() {
    if (engine::GameObject* light = gameObject().child(1)) light->setActive(true);
}
