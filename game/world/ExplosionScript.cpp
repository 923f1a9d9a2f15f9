/*
 * Schedules the effect's removal as soon as it enters the scene.
 */
#include "game/world/ExplosionScript.h"

#include "engine/core/Scene.h"

void ExplosionScript::onStart() { scene().destroy(gameObject(), kLife); }
