#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Selectable.h"

// Shows a ring (`frame`, a child object) around a button or slider while it has the keyboard
// and gamepad focus, so a player on the keys or a gamepad sees where Submit goes. The mouse
// lightens the face instead (the widget's colours), so the two never look alike.
class FocusFrame final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Selectable> widget;
    engine::ObjectRef frame;

    void onLateFrame() override;
    void onDisable() override;
};
