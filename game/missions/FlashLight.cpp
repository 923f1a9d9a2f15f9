/*
 * Handles the survivor picking up the flashlight: it plays the sound, turns on the player's light,
 * removes the dark wall and tells the player, then destroys the item. Each reference is tested
 * first, so a missing sound or dialog does not stop the other steps.
 */
#include "game/missions/FlashLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/missions/QuestDialog.h"
#include "game/player/PlayerController.h"

void FlashLight::onTriggerBegin(engine::Collider& other) {
    engine::GameObject& touching = other.gameObject();
    if (!touching.compareTag("Player")) return;
    if (auto* s = sound.get()) s->play();
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) sprite->setSprite(nullptr);
    // Without its collider the item cannot be taken twice while it lingers, and MissionGoals
    // already counts it as taken.
    if (auto* box = gameObject().getComponent<engine::Collider>()) box->setEnabled(false);
    // The collider may sit on a child of the survivor's body: ask the body's object too.
    PlayerController* player = touching.getComponent<PlayerController>();
    if (!player && other.attachedRigidbody()) player = other.attachedRigidbody()->gameObject().getComponent<PlayerController>();
    if (player) player->turnOnFlashLight();
    if (engine::GameObject* wall = scene().find("wall_search_light")) scene().destroy(*wall);
    if (auto* dialog = questDialog.get())
        dialog->show("Found flashlight and the way was opened. Now, you can continue your mission.");
    // The delay leaves the audio source on this object time to play.
    scene().destroy(gameObject(), 1.0f);
}
