#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/scenes/DialogFrame.h"

// Small helpers for the scene builders: interface objects and button bindings.
namespace kit {

// A listener that calls `fn` on `component` while it lives: buttons are bound to component
// operations, and the component may die before the button.
template <class T>
auto call(T& component, void (T::*fn)()) {
    engine::ComponentRef<T> ref(component);
    return [ref, fn] {
        if (T* c = ref.get()) (c->*fn)();
    };
}

// An interface object of a fixed size placed at `anchor` of its parent (0,0 top-left).
engine::GameObject& rect(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size);
// The same with a picture (a generated sprite, or a plain colour when `sprite` is empty).
engine::GameObject& image(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color = engine::Color::white());
engine::ui::Text& text(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& value,
                       int fontSize, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                       engine::Color color = engine::Color::white());
// A bar that shows a value and takes no input: a Slider on the returned object's back
// picture, its fill on child 0 (the red bar sprite for a reddish `fill`, else a plain colour).
engine::ui::Slider& bar(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                        engine::Vec2 size, engine::Color fill, engine::Vec2 anchor = {0, 0});
// A round button with an icon on it.
engine::ui::Button& iconButton(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                               const std::string& icon, engine::Vec2 anchor, engine::Vec2 position, float diameter);

// The game's one button: `Primary` in the game's orange with dark ink for the choice a screen
// leads to, `Secondary` in grey with white for back, cancel and the rest. Its caption's Text is
// on child 0. The keyboard's focus shows as a ring around it, the mouse as a lighter face.
enum class Style { Primary, Secondary };
engine::ui::Button& button(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           int fontSize = 34, Style style = Style::Primary);
// The caption of a button made above.
engine::ui::Text& captionOf(engine::ui::Button& button);
// The ring shown around `widget` (on `object`, `size` canvas units) while it has the focus;
// the widget's face lightens under the mouse.
void focusRing(engine::Scene& s, engine::GameObject& object, engine::ui::Selectable& widget, engine::Vec2 size);

// Modal dialogs. One look for every dialog of the game: the screen behind dimmed, a panel in
// the middle, a title at its top, body text, and buttons along its bottom that a thumb can
// hit at 960 × 540 (canvas units are pixels of 1280 × 720). The root object fills `parent`
// (a canvas, or an object filling one) and is returned active; a dialog's component usually
// sits on it and hides it when loaded. Texts and buttons become the root's children in the
// order they are added, so a component that finds them by child index sees them in that order.
//
//   DialogFrame& d = kit::dialog(s, canvas, "QuestDialog", {760, 380});
//   kit::dialogTitle(s, d, "Title", "MISSION 1");
//   kit::dialogBody(s, d, "Text", "");
//   auto& ok = kit::dialogButton(s, d, "btnOK", "OK", 0);
//   d.defaultButton = ok;
DialogFrame& dialog(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                    engine::Vec2 panelSize = {760.0f, 400.0f});
// A line across the panel's top.
engine::ui::Text& dialogTitle(engine::Scene& s, DialogFrame& dialog, const std::string& name,
                              const std::string& value, int fontSize = 42);
// Wrapped text filling the panel between the title and the buttons.
engine::ui::Text& dialogBody(engine::Scene& s, DialogFrame& dialog, const std::string& name,
                             const std::string& value, int fontSize = 30);
// A button on the panel's bottom row, `x` canvas units right of the panel's centre.
engine::ui::Button& dialogButton(engine::Scene& s, DialogFrame& dialog, const std::string& name,
                                 const std::string& label, float x, Style style = Style::Primary);
// A dialog button's size: large enough for a thumb on a phone held sideways.
inline constexpr engine::Vec2 kDialogButtonSize{240.0f, 92.0f};
// The least height and width of anything a finger presses, in canvas units: 44 CSS pixels
// (the least a thumb hits reliably) where the layout's 720 units span 360 CSS pixels, the
// short side of the narrowest phones in use (menus see to that: CanvasFit).
inline constexpr float kTouch = 88.0f;

// Tile id (from 1, as a TileMap takes it) of a named tile of the level tileset.
uint32_t tileId(const std::string& name);

}  // namespace kit
