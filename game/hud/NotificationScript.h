#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "game/state/ports/Notifier.h"

// The notification line (tag "notification"): one short message at a time, shown for 10 s
// of game time; a new message replaces the one showing at once and gets its own 10 s. Needs
// a text label and an animation state machine (trigger "Show") on its own object.
class NotificationScript final : public engine::Component, public Notifier {
public:
    static constexpr double kShowSeconds = 10.0;

    void onStart() override;
    void showMessage(const std::string& message) override;

private:
    engine::Sequence _showMessage(std::string message);

    engine::ui::Text* txt = nullptr;
    engine::SequenceHandle showing_;
};
