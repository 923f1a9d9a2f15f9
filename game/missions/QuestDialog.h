#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// The modal message box of a mission. While open the mission waits: sound under the global
// pause, enemies still, the on-screen controls and the pause button hidden; time runs on.
// Child 1 of its object carries the message label. The object starts active and hides itself
// when loaded, so its look-ups are done before any message can be shown.
class QuestDialog final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> clickSound;

    void onLoad() override;

    // Opens with the message `quest`; does nothing while the dialog is open (or closing).
    void show(const std::string& quest);
    // The OK button: the sound comes back at once, the controls 1 s later.
    void OK();

private:
    engine::Sequence _OK();

    engine::ObjectRef controller;
    engine::ObjectRef pauseBtn;
};
