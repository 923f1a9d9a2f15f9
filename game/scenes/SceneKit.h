#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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
// A round button with an icon on it.
engine::ui::Button& iconButton(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                               const std::string& icon, engine::Vec2 anchor, engine::Vec2 position, float diameter);

// Tile id (from 1, as a TileMap takes it) of a named tile of the level tileset.
uint32_t tileId(const std::string& name);

}  // namespace kit
