#include "game/player/PlayerController.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/player/Gun.h"
#include "game/state/Guns.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/state/Progress.h"
#include "game/state/Saturating.h"
#include "game/state/ports/DeathOffer.h"
#include "game/state/ports/Notifier.h"
#include "game/state/ports/RebornCountDown.h"
#include "game/world/ItemScript.h"

namespace {

const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// "+N coins": built by appending, since GCC 12 at -O3 warns falsely (-Wrestrict) on
// "literal" + std::string&&.
std::string gained(int n, const char* what) {
    std::string text(1, '+');
    text += std::to_string(n);
    text += what;
    return text;
}

}  // namespace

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

void PlayerController::onFrame() { pointerAim_.update(engine()); }

void PlayerController::onPhysicsStep() {
    if (KEY::hp <= 0) return;
    float h = 0.0f, v = 0.0f;
    if (joystick) {
        h = joystick->horizontal();
        v = joystick->vertical();
    }
    auto* input = engine().find<engine::Input>();
    if (input && input->deviceKind() == engine::DeviceKind::Desktop) {
        h = input->axis(InputBindings::kHorizontal);
        v = input->axis(InputBindings::kVertical);
    }
    // Under a modal dialog the mission waits: the keys and the stick move no one, as the
    // hidden joystick does not.
    if (ModalDialogs::anyOpen()) h = v = 0.0f;
    const float step = engine().time().physicsStep();
    const float speed = static_cast<float>(KEY::speed);
    rig2d->moveTo(rig2d->position() + engine::Vec2{h, v} * speed * step);

    // On a desktop the player may aim (right stick, mouse); else the survivor turns the way it
    // walks: with keys as soon as either axis moves, so a single key faces along its axis. A
    // stick (the on-screen one of a handheld, a gamepad's) turns it only when both axes move.
    const bool desktop = input && input->deviceKind() == engine::DeviceKind::Desktop;
    const bool keys = desktop && (input->axisFromKeys(InputBindings::kHorizontal) ||
                                  input->axisFromKeys(InputBindings::kVertical));
    engine::Vec2 aim;
    const bool aiming = desktop && pointerAim_.aim(engine(), scene(), gameObject().position(), aim);
    if (aiming) {
        aim = aim.normalized();
        h = aim.x;
        v = aim.y;
    }
    const bool turns = aiming || keys ? std::fabs(h) > 0.01f || std::fabs(v) > 0.01f
                                      : std::fabs(h) > 0.01f && std::fabs(v) > 0.01f;
    if (turns) {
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
    // Round the table from the selected gun to the next one owned; the pistol always is.
    if (gunSpec(KEY::GUN))
        for (int step = 1; step <= kGunCount; ++step)
            if (const int next = (KEY::GUN + step) % kGunCount; gunOwned(kGuns[next])) {
                KEY::GUN = next;
                break;
            }
    loadGun();
}

void PlayerController::loadGun() {
    engine::AnimatorControllerPtr controllers[kGunCount] = {handGun, shortGun, rifleGun};
    if (gunSpec(KEY::GUN)) {
        engine().prefs().setInt(KEY::GUN_MODE, KEY::GUN);
        if (animator) animator->setController(controllers[KEY::GUN]);
    }
    updateAmmo();
}

void PlayerController::updateAmmo() {
    if (engine::GameObject* gun = gameObject().child(0))
        if (auto* g = gun->getComponent<Gun>()) g->updateAmmo();
}

void PlayerController::onContactBegin(engine::Contact& contact) { enemyContact(contact.otherObject()); }

void PlayerController::onContactStay(engine::Contact& contact) { enemyContact(contact.otherObject()); }

void PlayerController::enemyContact(engine::GameObject& other) {
    if (KEY::hp >= 1 && KEY::isAllEnemyActive && other.compareTag("enemy")) hurt(1);
}

void PlayerController::onTriggerBegin(engine::Collider& other) {
    bossContact(other.gameObject());
    pickUp(other.gameObject());
}

void PlayerController::onTriggerStay(engine::Collider& other) { bossContact(other.gameObject()); }

void PlayerController::bossContact(engine::GameObject& other) {
    if (KEY::hp < 1 || !KEY::isAllEnemyActive || !other.compareTag("enemy") || other.name() != "Boss") return;
    hurt(3);
    // Shoved along its facing and spun, hit or not, every step it stays in the boss's reach.
    rig2d->addImpulse(gameObject().right() * 300.0f);
    rig2d->setRotation(static_cast<float>(engine().random().range(0, 360)));
}

void PlayerController::pickUp(engine::GameObject& item) {
    static const char* const kTags[] = {"money", "restore_hp", "restore_ammo", "snow", "bomb_item"};
    const char* tag = nullptr;
    for (const char* t : kTags)
        if (item.compareTag(t)) {
            tag = t;
            break;
        }
    if (!tag) return;
    // Two of the survivor's colliders may touch one pickup in the same step: one take only.
    if (auto* script = item.getComponent<ItemScript>()) {
        if (!script->eat()) return;
    } else {
        // Already taken by another of the survivor's colliders in this step.
        if (item.destroyPending()) return;
        scene().destroy(item);
    }
    const std::string t = tag;
    if (t == "money") {
        const int n = engine().random().range(1, 100);
        KEY::coin = saturatingAdd(KEY::coin, n);
        KEY::coinEarnInCurrentMisson = saturatingAdd(KEY::coinEarnInCurrentMisson, n);
        engine().prefs().setInt(KEY::COIN, KEY::coin);
        Notifier::post(scene(), gained(n, " coins"));
    } else if (t == "restore_hp") {
        // Taken but wasted on a dead survivor: a refill would bring it back without a reborn.
        if (KEY::hp <= 0) return;
        KEY::hp = KEY::max_hp;
        Notifier::post(scene(), "Restore full HP");
    } else if (t == "restore_ammo") {
        const int n = engine().random().range(1, 100);
        // Wasted on a gun without a reserve (the pistol).
        const GunSpec* gun = gunSpec(KEY::GUN);
        if (!gun || !gun->reserve) return;
        *gun->reserve = saturatingAdd(*gun->reserve, n);
        updateAmmo();
        Notifier::post(scene(), gained(n, " bullets"));
    } else if (t == "snow") {
        startSequence(_frozen());
        Notifier::post(scene(), "Frozen zombie in 5 seconds");
    } else {
        KEY::totalBomb = saturatingAdd(KEY::totalBomb, 1);
        engine().prefs().setInt(KEY::BOMB, KEY::totalBomb);
        Notifier::post(scene(), "+1 grenade");
    }
}

void PlayerController::hurt(int damage) {
    if (KEY::hp <= 0) return;
    if (isHurt) return;
    if (KEY::isMissionComplete) return;
    KEY::hurtCount += 1;
    KEY::hp -= damage;
    if (rig2d) rig2d->setVelocity({0.0f, 0.0f});
    startSequence(flash());
    if (KEY::hp <= 0) die();
}

void PlayerController::blasted(int /*damage*/) { hurt(1); }

engine::Sequence PlayerController::flash() {
    if (auto* a = hurtAudio.get()) a->play();
    isHurt = true;
    for (int i = 0; i < 10; ++i) {
        if (spriteRenderer) spriteRenderer->setColor(kRed);
        co_await engine::wait(0.1);
        if (spriteRenderer) spriteRenderer->setColor(kWhite);
        co_await engine::wait(0.1);
    }
    isHurt = false;
}

engine::Sequence PlayerController::_frozen() {
    KEY::isAllEnemyActive = false;
    co_await engine::wait(5.0);
    // Under an open quest or death dialog the enemies stay stopped until it closes.
    if (!ModalDialogs::anyOpen()) KEY::isAllEnemyActive = true;
}

void PlayerController::turnOnFlashLight() {
    if (engine::GameObject* light = gameObject().child(1)) light->setActive(true);
    Notifier::post(scene(), "Found flashlight");
}

void PlayerController::levelUp() {
    if (auto* s = levelUpsound.get()) s->play();
    Notifier::post(scene(), "Level up");
    Progress::levelUp(engine().prefs());
}

void PlayerController::die() {
    engine::PrefStore& prefs = engine().prefs();
    prefs.setInt(KEY::TOTAL_DEAD, saturatingAdd(prefs.getInt(KEY::TOTAL_DEAD, 0), 1));
    deadCount += 1;
    if (auto* s = deadSound.get()) s->play();
    if (deadCount < 3) {
        if (engine::GameObject* d = deadDialog.get())
            if (auto* dialog = d->getComponent<DeathOffer>()) dialog->ShowReborn();
    } else {
        gameOver();
    }
}

void PlayerController::gameOver() {
    if (engine::GameObject* d = deadDialog.get())
        if (auto* dialog = d->getComponent<DeathOffer>()) dialog->showGameOver();
    if (spriteRenderer) spriteRenderer->setSprite(nullptr);
    // A shot's clip still running would set its next frame, the standing sprite, again.
    if (animator) animator->setEnabled(false);
}

void PlayerController::reborn() {
    // The sound stays held while another dialog (a quest under the death dialog, the pause
    // dialog) is open.
    if (!ModalDialogs::soundHeld()) ModalDialogs::setSoundPause(engine(), false);
    if (auto* s = rebornSound.get()) s->play();
    KEY::hp = KEY::max_hp;
    startSequence(_reborn());
    if (engine::GameObject* c = scene().findWithTag("count_down"))
        if (auto* count = c->getComponent<RebornCountDown>()) count->countDown(3);
}

engine::Sequence PlayerController::_reborn() {
    for (int i = 0; i < 15; ++i) {
        if (spriteRenderer) spriteRenderer->setColor(kRed);
        co_await engine::wait(0.1);
        if (spriteRenderer) spriteRenderer->setColor(kWhite);
        co_await engine::wait(0.1);
    }
    ModalDialogs::restoreIfNoneOpen(scene());
}
