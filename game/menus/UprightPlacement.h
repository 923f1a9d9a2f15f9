#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

// Where an interface object goes when its menu lays out upright (CanvasFit::upright, a phone
// held upright): the object keeps the place it was built with for a wide screen and takes
// `upright` on a tall one, switching whenever the screen turns. Only what `upright` changes
// is touched: the rectangle always, the object's scale and its text's size (its own text, or
// a button's caption) when given.
class UprightPlacement final : public engine::Component {
public:
    struct Place {
        engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        engine::Vec2 sizeDelta{100.0f, 100.0f};
        engine::Vec2 anchoredPosition{};
        float scale = 0.0f;  // 0: left as it is
        int fontSize = 0;    // 0: left as it is
    };
    // A fixed size at `anchor` of the parent, as RectTransform::place.
    static Place at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

    Place upright;

    void onStart() override { follow(); }
    void onFrame() override { follow(); }

    // Lays the object out for the screen's shape now.
    void follow();

private:
    void apply(const Place& place);

    Place wide_;
    int shown_ = -1;  // -1 nothing applied yet, 0 wide, 1 upright
};
