/*
 * Every frame fit() picks the reference size that suits the screen's shape, then the side the
 * canvas follows, and last sizes the backdrop in the canvas units that result. The static helpers
 * hold the arithmetic and touch no state, and uprightAt lets other objects ask which layout their
 * canvas uses.
 */
#include "game/menus/CanvasFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

// The side with less room decides: 1024 x 768 against 1280 x 720 gives 0.8 across and 1.07 down,
// so the width is followed (0). A size of zero or less gives the even mix 0.5.
float CanvasFit::matchFor(engine::Vec2 screen, engine::Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 0.5f;
    return screen.x / reference.x < screen.y / reference.y ? 0.0f : 1.0f;
}

// An area wider than the picture fixes the width, any other the height: 1000 x 800 at aspect 2
// gives 1600 x 800, with 300 cut off at each side.
engine::Vec2 CanvasFit::coverSize(engine::Vec2 area, float aspect) {
    if (aspect <= 0.0f || area.y <= 0.0f) return area;
    return area.x / area.y > aspect ? engine::Vec2{area.x, area.x / aspect} : engine::Vec2{area.y * aspect, area.y};
}

bool CanvasFit::showsUpright() const {
    const engine::ui::Canvas* c = canvas.get();
    if (!c || upright.x <= 0.0f || upright.y <= 0.0f) return false;
    const engine::Vec2 screen = c->screenSize();
    // A square screen counts as wide.
    return screen.y > screen.x;
}

bool CanvasFit::uprightAt(const engine::GameObject& object) {
    const engine::GameObject* root = engine::ui::canvasRootOf(object);
    const CanvasFit* fit = root ? root->getComponent<CanvasFit>() : nullptr;
    return fit && fit->enabled() && fit->showsUpright();
}

void CanvasFit::fit() {
    engine::ui::Canvas* c = canvas.get();
    if (!c) return;
    c->referenceResolution = showsUpright() ? upright : wide;
    // Needs the reference size set just above, as the match is worked out against it.
    c->matchWidthOrHeight = matchFor(c->screenSize(), c->referenceResolution);
    engine::ui::Image* picture = backdrop.get();
    if (!picture || !picture->sprite) return;
    const engine::Vec2 art = picture->sprite->worldSize();
    const float scale = c->scaleFactor();
    auto* rect = picture->gameObject().getComponent<engine::ui::RectTransform>();
    if (!rect || art.y <= 0.0f || scale <= 0.0f) return;
    rect->place({0.5f, 0.5f}, {0, 0}, coverSize(c->screenSize() / scale, art.x / art.y));
}
