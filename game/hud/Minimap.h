#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class HudLayout;
class MissionGoals;
class Minimap;

// The minimap's picture: the walls (a texture made once, when the map is built), and over
// them, each frame, the goal, the zombies the survivor has seen and the survivor.
class MinimapView final : public engine::ui::Graphic {
public:
    engine::ComponentRef<Minimap> minimap;

    void draw(engine::Renderer& renderer, const engine::ui::DrawContext& context) override;
};

// A small map of the mission in a corner of the HUD, under the top row: toggled by the
// "ToggleMap" action (M, a gamepad's Back) and, on a handheld, by its button. Off by default
// on a handheld (the screen is small), on on a desktop; the choice is kept in the store under
// a key of its own. "Seen" zombies are the ones that came into the survivor's view; the
// minimap never gives away the others.
//
// On an object of the HUD that stays active; `view` (its picture) and `button` are shown and
// hidden by it.
class Minimap final : public engine::Component {
public:
    // The store's key: lower case and dotted, so it can never be one of the game's own keys.
    static inline const std::string kPrefKey = "hud.minimap";
    // Canvas units: the map's width, its gaps to the screen's left side and to the top row.
    static constexpr float kWidth = 220.0f;
    static constexpr float kMargin = 20.0f;
    static constexpr float kButton = 88.0f;  // the handheld's button, left of the map (kit::kTouch)
    // Pixels of the wall texture per map tile.
    static constexpr int kCellPixels = 3;

    engine::ComponentRef<engine::ui::Canvas> canvas;
    engine::ComponentRef<MinimapView> view;
    engine::ObjectRef button;  // shown on a handheld only
    // The lowest of these (shown ones) is where the minimap's top begins.
    std::vector<engine::ComponentRef<engine::ui::RectTransform>> above;
    engine::ComponentRef<HudLayout> layout;  // its objective panel and boss bar are above too

    // The map's solid cells, `width` × `height` tiles row by row from the top (row 0 at y = 0,
    // world y going down): makes the wall texture. Called once by the level loader.
    void setWalls(int width, int height, const std::vector<bool>& solid);

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    // Shows or hides it and keeps the choice.
    void toggle();
    bool shown() const { return shown_; }

    const engine::TexturePtr& walls() const { return walls_; }
    engine::Vec2 mapSize() const { return mapSize_; }  // tiles
    // The zombies seen so far that still stand.
    const std::vector<engine::ObjectRef>& seen() const { return seen_; }
    MissionGoals* goals();

private:
    void show(bool on);
    void place();
    void noteSeen();

    bool shown_ = false;
    engine::TexturePtr walls_;
    engine::Vec2 mapSize_;
    std::vector<engine::ObjectRef> seen_;
    // The objects of seen_ by address, to tell a new one without a walk of seen_.
    std::vector<const engine::GameObject*> seenSorted_;
    std::vector<engine::GameObject*> enemies_;  // reused every frame
    engine::ComponentRef<MissionGoals> goals_;
};
