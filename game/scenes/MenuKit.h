#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuPages.h"
#include "game/menus/UprightPlacement.h"
#include "game/scenes/DialogFrame.h"

// The parts the menu scenes are built from (their buttons are kit::button): dialogs that
// dim what lies behind them, the fade of a scene transition, a volume slider. Laid out in
// canvas units against the 1280 × 720 reference.
namespace menukit {

// A root interface canvas; higher `sortingOrder` draws on top. `wholeLayout`: scaled so the
// whole 1280 × 720 layout stays on any screen (CanvasFit), as a menu's must.
engine::GameObject& canvas(engine::Scene& s, const std::string& name, int sortingOrder = 0, bool wholeLayout = true);
// Gives a menu's canvas an upright layout, 720 × 1280, for a screen taller than wide: its
// parts keep their places unless moved with `upright` below (CanvasFit, UprightPlacement).
void hasUprightLayout(engine::GameObject& canvas);
// Where `object` goes in the upright layout: a fixed `size` at `anchor` of its parent;
// `scale` (0: unchanged) grows it from that point.
UprightPlacement& upright(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          float scale = 0.0f);
// The title screen's picture over the whole screen, darkened by `shade` (0 to 1).
void backdrop(engine::Scene& s, engine::GameObject& parent, float shade = 0.0f);
// A large text with a drop shadow.
engine::ui::Text& title(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& text,
                        int fontSize, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                        engine::Color color = {1.0f, 0.82f, 0.35f, 1.0f});
// Where a title made above goes in the upright layout, its shadow with it, in `fontSize`.
void uprightTitle(engine::ui::Text& title, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, int fontSize);
// The click of the menus; it plays through the global sound pause.
engine::AudioSource& sound(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           const std::string& clip, float volume = 1.0f);
// The transition overlay: a black cover over everything that fades out as the scene starts
// and back in on "FadeIn". Its Animator is the one the leaving components trigger.
engine::Animator& fade(engine::Scene& s);
// A dialog in the game's one dialog look (kit::dialog): the screen behind dimmed and
// blocked, a panel of `size` in the middle titled `heading` (of `uprightSize` in an upright
// layout, if given). `panel` is an empty rectangle over the panel to lay its contents out in. Its FocusScope keeps the keys inside it; what
// Escape or gamepad B do there goes in that scope's onCancel.
struct Dialog {
    engine::GameObject& root;
    engine::GameObject& panel;
    DialogFrame& frame;
};
Dialog dialog(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& heading,
              engine::Vec2 size, engine::Vec2 uprightSize = {});
engine::ui::FocusScope& scopeOf(engine::GameObject& object);
// The PREVIOUS and NEXT buttons and the page number of a paged menu, bottom right (a row of
// their own above BACK when upright), wired to `pages`.
void pageButtons(engine::Scene& s, engine::GameObject& canvas, MenuPages& pages);
// A horizontal slider 0 to 100 with a fill and a knob. A finger takes it anywhere in a band
// kit::kTouch tall around the track: the returned object is that band, the track centred on it.
engine::ui::Slider& slider(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size);
// A row with a label on the left: an icon (may be empty) and a text.
engine::GameObject& iconLabel(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                              const std::string& icon, const std::string& text, int fontSize, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size);

}  // namespace menukit
