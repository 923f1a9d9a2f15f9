#pragma once

#include <vector>

#include "engine/core/ObjectRef.h"

namespace engine {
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
    // Enemies active, the object tagged "GameController" shown with its joystick (child 0)
    // centred, the global sound pause lifted; only when no dialog is open. True if it ran.
    static bool restoreIfNoneOpen(engine::Scene& scene);

    // For tests: forget every dialog.
    static void resetForTests();

private:
    static std::vector<engine::ObjectRef>& open();
};
