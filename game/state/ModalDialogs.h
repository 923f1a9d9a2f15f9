#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}

// The quest and death dialogs freeze the mission: enemies stop, the on-screen controls hide,
// the global sound pause holds. When two are open at once (a death under the quest dialog),
// closing one must not release what the other still holds, so every "enemies active again",
// "controls back", "sound pause lifted" step (a dialog's close, the freeze's end, the reborn's
// end) asks here first. Whoever closes the last one restores everything.
class ModalDialogs {
public:
    ModalDialogs() = delete;

    // A dialog's object opened; opening one already open counts once.
    static void opened(engine::GameObject& dialog);
    // It closed (or was hidden). Does nothing if it was not open.
    static void closed(engine::GameObject& dialog);
    // Any quest or death dialog still open (dialogs destroyed with their scene no longer count).
    static bool anyOpen();
    // Any dialog open other than `dialog` (a dialog deciding whether its own close restores).
    static bool anyOpenBesides(const engine::GameObject& dialog);
    // Enemies active, the global sound pause lifted and, if a dialog hid them, the object
    // tagged "GameController" shown again with its joystick (child 0) centred; only when no
    // dialog is open. True if it ran. Controls already showing are left alone, so a freeze or
    // reborn ending in play does not let go of a thumb on the joystick.
    // The global sound pause is lifted too, unless the pause dialog is open.
    static bool restoreIfNoneOpen(engine::Scene& scene);

    // The pause dialog holds only the global sound pause (its time scale 0 holds the rest).
    // Game time runs on for a few tenths after it opens, so a freeze, a reborn or a quest
    // dialog can end under it: none of them may let the sound out until the resume.
    // `owner` is the pause menu's object, which lives as long as the scene.
    static void pauseOpened(engine::GameObject& owner);
    static void pauseClosed();
    static bool pauseOpen();
    // Anything holding the global sound pause: a quest or death dialog or the pause dialog.
    static bool soundHeld() { return anyOpen() || pauseOpen(); }

    // Leaving a mission at once from a dialog (a scene load with no wait): the time scale
    // back to 1, and a drop to 0 that the pause dialog asked for and has not yet made is
    // withdrawn, so the next scene never starts frozen.
    static void leaveAtFullSpeed(engine::Engine& engine);
    // The pause dialog takes a ticket when it asks for its delayed drop to time scale 0 and
    // makes the drop only if the ticket is still wanted (no leave and no resume since).
    static uint64_t timeScaleDropTicket();
    static bool timeScaleDropStillWanted(uint64_t ticket);
    // Withdraws every pending drop (a resume does this too).
    static void withdrawTimeScaleDrops();

    // For tests: forget every dialog.
    static void resetForTests();

private:
    static std::vector<engine::ObjectRef>& open();
    static engine::ObjectRef& pause();
    static uint64_t& dropGeneration();
};
