#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// Fits the top of the mission HUD to the screen's shape, every frame (a window resized, a
// phone turned). On a wide screen the objective and the notification line sit at the top
// centre between the readouts; on a narrower one (a 4:3 tablet, a phone held upright) they
// would run into the readouts, so they move under them, and on the narrowest the
// ammunition and the kills move under the pause button. A boss's health bar sits under the
// objective, the notification line under both. The keys' help line shrinks to the width.
class HudLayout final : public engine::Component {
public:
    // Canvas widths, in canvas units, below which the top row no longer fits.
    static constexpr float kObjectiveFitsBetween = 1220.0f;
    static constexpr float kAmmoFitsBeside = 700.0f;

    engine::ComponentRef<engine::ui::Canvas> canvas;
    engine::ComponentRef<engine::ui::RectTransform> questPanel;
    engine::ComponentRef<engine::ui::RectTransform> notification;
    engine::ComponentRef<engine::ui::RectTransform> ammoPanel;
    engine::ComponentRef<engine::ui::RectTransform> killPanel;  // under the ammunition
    engine::ComponentRef<engine::ui::RectTransform> bossBar;    // optional: under the objective
    engine::ComponentRef<engine::ui::Text> helpLine;

    void onStart() override;
    void onFrame() override;

    // The canvas's width in canvas units.
    float canvasWidth() const;

private:
    void layOut(float width);

    float laidOutFor_ = -1.0f;
    engine::Vec2 questSize_;
    int helpFontSize_ = 0;
    float helpWidth_ = 0.0f;
};
