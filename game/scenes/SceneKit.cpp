#include "game/scenes/SceneKit.h"

#include <cassert>

#include "game/content/ContentTable.h"

namespace kit {

engine::GameObject& rect(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = s.createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().place(anchor, position, size);
    return o;
}

engine::GameObject& image(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color) {
    engine::GameObject& o = rect(s, parent, name, anchor, position, size);
    auto& img = o.addComponent<engine::ui::Image>();
    if (!sprite.empty()) img.sprite = content::Library::shared().sprite(sprite);
    img.color = color;
    return o;
}

engine::ui::Text& text(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& value,
                       int fontSize, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::ui::TextAnchor alignment, engine::Color color) {
    engine::GameObject& o = rect(s, parent, name, anchor, position, size);
    auto& t = o.addComponent<engine::ui::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

engine::ui::Button& iconButton(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                               const std::string& icon, engine::Vec2 anchor, engine::Vec2 position, float diameter) {
    engine::GameObject& o = image(s, parent, name, "ui_button_round", anchor, position, {diameter, diameter});
    auto& b = o.addComponent<engine::ui::Button>();
    b.targetGraphic = o.getComponent<engine::ui::Image>();
    engine::GameObject& i = image(s, o, name + "Icon", icon, {0.5f, 0.5f}, {0, 0}, {diameter * 0.55f, diameter * 0.55f});
    i.getComponent<engine::ui::Image>()->raycastTarget = false;
    i.getComponent<engine::ui::Image>()->preserveAspect = true;
    return b;
}

uint32_t tileId(const std::string& name) {
    const auto& tiles = content::tileTable();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name) return static_cast<uint32_t>(i + 1);
    assert(false && "no tile has that name");
    return 0;
}

}  // namespace kit
