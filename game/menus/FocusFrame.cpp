/*
 * Each late frame compares the ring with the widget's focus and switches it only on a change.
 */
#include "game/menus/FocusFrame.h"

#include "engine/core/GameObject.h"

// A widget that keeps the focus but cannot be used shows no ring.
void FocusFrame::onLateFrame() {
    engine::GameObject* ring = frame.get();
    if (!ring) return;
    const bool on = widget && widget->isFocused() && widget->isInteractable();
    if (ring->activeSelf() != on) ring->setActive(on);
}

// No late frame follows to clear the ring once this component is disabled.
void FocusFrame::onDisable() {
    if (engine::GameObject* ring = frame.get()) ring->setActive(false);
}
