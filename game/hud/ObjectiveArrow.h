#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class HudLayout;
class MissionGoals;

// The arrow to the mission's current goal (MissionGoals). With the goal in view it circles
// the survivor, pointing at it; with the goal out of view it sits at the edge of the play
// field where the line from the survivor leaves it, with the distance in metres (world
// units) beside it. Hidden while a dialog holds the mission, while the survivor is down, and
// when there is nothing to point at.
//
// On a full-canvas object of the HUD; `arrow` and `distance` are its children. Runs in the
// late frame, after the camera has moved (the camera is made before the HUD).
class ObjectiveArrow final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Canvas> canvas;
    engine::ComponentRef<engine::ui::Image> arrow;     // drawn pointing right, turned here
    engine::ComponentRef<engine::ui::Text> distance;
    // The lowest of these (active ones) is where the play field's top begins: the readouts,
    // the objective, a boss's bar.
    std::vector<engine::ComponentRef<engine::ui::RectTransform>> topRow;
    engine::ComponentRef<HudLayout> layout;  // its objective panel and boss bar count as top row too

    // Canvas units: the arrow's distance from the survivor in view, and the play field's
    // margins from the screen's sides and bottom.
    static constexpr float kOrbit = 70.0f;
    static constexpr float kSideMargin = 50.0f;
    static constexpr float kBottomMargin = 150.0f;

    void onLateFrame() override;

    // What it shows, for tests: whether it shows, where (canvas units, from the top-left),
    // which way (degrees counter-clockwise on screen, 0 to the right), the distance label.
    bool showing() const { return showing_; }
    bool atEdge() const { return atEdge_; }
    engine::Vec2 placeOnCanvas() const { return place_; }
    float angle() const { return angle_; }
    engine::ObjectRef pointedAt() const { return pointedAt_; }

    // "12 m": whole metres, at least 1.
    static std::string metres(float worldUnits);

private:
    void hide();
    MissionGoals* goals();

    engine::ComponentRef<MissionGoals> goals_;
    bool showing_ = false;
    bool atEdge_ = false;
    engine::Vec2 place_;
    float angle_ = 0.0f;
    engine::ObjectRef pointedAt_;
};
