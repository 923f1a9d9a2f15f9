/*
 * Books its own object's destruction once, at start, and needs no per-frame work.
 */
#include "game/menus/EmptyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void EmptyObject::onStart() { scene().destroy(gameObject(), 1.0f); }
