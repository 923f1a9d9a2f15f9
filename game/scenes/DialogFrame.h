#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

// The look and the keys of every modal dialog, on the dialog's root object (which fills the
// screen). It dims everything behind the dialog and takes every press there, so nothing
// behind reacts; it draws the panel centred, pops the dialog in each time it opens (in real
// time, so a dialog opened at time scale 0 still pops), and on a desktop gives the keyboard
// and gamepad focus to `defaultButton` (Submit presses it) while "Cancel" presses
// `cancelButton`. The dialog's own texts and buttons are the root's children, in the order
// the dialog's component expects them. A panel wider or taller than the screen (a phone held
// upright) is shrunk, with everything on it, to fit.
class DialogFrame final : public engine::ui::Graphic {
public:
    engine::SpritePtr panel;                                // drawn centred; none: a plain colour
    engine::Vec2 panelSize{640.0f, 360.0f};                 // canvas units
    // The panel on a menu laid out upright (CanvasFit::upright); zero: panelSize.
    engine::Vec2 uprightPanelSize{};
    engine::Color dim{0.0f, 0.0f, 0.0f, 0.6f};              // over the whole screen behind the panel
    float popSeconds = 0.18f;                               // real time from 90 % to full size
    // Focused on open (desktop only); when hidden, the first button shown among the children.
    engine::ComponentRef<engine::ui::Button> defaultButton;
    engine::ComponentRef<engine::ui::Button> cancelButton;  // pressed by "Cancel"; none: ignored

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void draw(engine::Renderer& renderer, const engine::ui::DrawContext& context) override;

    // 1, or less when the panel would not fit on the screen.
    float fitScale() const;
    // panelSize, or uprightPanelSize while the menu lays out upright.
    engine::Vec2 panelSizeNow() const;

private:
    double openedAt_ = 0.0;
};
