/*
 * Starts the lie-then-blink-out countdown once the object enters the scene.
 */
#include "game/world/AutoDestroyObj.h"

#include "engine/core/GameObject.h"
#include "game/world/Blink.h"

void AutoDestroyObj::onStart() { startSequence(Blink::out(gameObject(), kLie)); }
