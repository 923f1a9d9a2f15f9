#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}

// The quest, death and mission-complete dialogs freeze the mission: enemies stop, the
// on-screen controls hide (and the survivor takes no movement from keys or stick), the quest
// and death dialogs hold the global sound pause, the quest dialog hides the pause button. Each
// opens through hold(). When two are open at once (a death under the quest dialog), closing
// one must not release what the other still holds, so every "enemies active again",
// "controls back", "sound pause lifted" step (a dialog's close, the freeze's end, the reborn's
// end) asks here first. Whoever closes the last one restores everything.
class ModalDialogs {
public:
    ModalDialogs() = delete;

    // What a dialog holds while open, besides the enemies and the on-screen controls.
    struct Holds {
        bool soundPause = true;                      // the global sound pause
        engine::GameObject* pauseButton = nullptr;   // hidden until the last dialog closes
    };
    // The opening half of every modal dialog, in this order: the global sound pause (if
    // held), KEY::isAllEnemyActive false, the object tagged "GameController" centred and
    // hidden, the pause button hidden, `dialog` registered as open. The dialog shows its own
    // object.
    static void hold(engine::GameObject& dialog, const Holds& holds);
    // The global sound pause on or off (no audio service: nothing).
    static void setSoundPause(engine::Engine& engine, bool paused);

    // A dialog's object opened (the registering step of hold); opening one already open
    // counts once. `holdsSound`: it holds the global sound pause.
    static void opened(engine::GameObject& dialog, bool holdsSound = true);
    // It closed (or was hidden). Does nothing if it was not open.
    static void closed(engine::GameObject& dialog);
    // Any modal dialog still open (dialogs destroyed with their scene no longer count).
    static bool anyOpen();
    // Any dialog open other than `dialog` (a dialog deciding whether its own close restores).
    static bool anyOpenBesides(const engine::GameObject& dialog);
    // The global sound pause is held by something other than `dialog`: another quest or
    // death dialog or the pause dialog. A dialog closing asks this before it lets the sound out.
    static bool soundHeldBesides(const engine::GameObject* dialog);
    // If no dialog is open: the on-screen controls shown again with the joystick centred, if
    // a dialog hid them, and the pause button a dialog hid shown again. True if it ran. The
    // death dialog's close does only this: the enemies and the sound wait for the reborn.
    static bool giveControlsBackIfNoneOpen(engine::Scene& scene);
    // giveControlsBackIfNoneOpen, and the enemies active and the global sound pause lifted
    // (unless the pause dialog is open). True if it ran. Controls already showing are left
    // alone, so a freeze or reborn ending in play does not let go of a thumb on the joystick.
    static bool restoreIfNoneOpen(engine::Scene& scene);
    // Leaving the mission from `dialog` with a scene load: closed, leaveAtFullSpeed, the
    // sound pause lifted and the enemies active, so the next scene starts free.
    static void closeToLeave(engine::GameObject& dialog, engine::Engine& engine);

    // The pause dialog holds only the global sound pause (its time scale 0 holds the rest).
    // Game time runs on for a few tenths after it opens, so a freeze, a reborn or a quest
    // dialog can end under it: none of them may let the sound out until the resume.
    // `owner` is the pause menu's object, which lives as long as the scene.
    static void pauseOpened(engine::GameObject& owner);
    static void pauseClosed();
    static bool pauseOpen();
    // Anything holding the global sound pause: a quest or death dialog or the pause dialog.
    static bool soundHeld() { return soundHeldBesides(nullptr); }
    // A quest or death dialog holds it (the pause dialog asks on its resume).
    static bool dialogHoldsSound() {
        for (const Open& o : open())
            if (o.holdsSound) return true;
        return false;
    }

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
    struct Open {
        engine::ObjectRef dialog;
        bool holdsSound;
    };
    static std::vector<Open>& open();
    static engine::ObjectRef& pause();
    static engine::ObjectRef& hiddenPauseButton();
    static uint64_t& dropGeneration();
};
