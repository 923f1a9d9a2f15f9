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

engine::ui::Button& textButton(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                               const std::string& label, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size, bool primary, int fontSize) {
    engine::GameObject& o = image(s, parent, name, primary ? "ui_button" : "ui_button_secondary", anchor, position, size);
    auto& b = o.addComponent<engine::ui::Button>();
    b.targetGraphic = o.getComponent<engine::ui::Image>();
    text(s, o, name + "Text", label, fontSize, {0.5f, 0.5f}, {0, 0}, size);
    return b;
}

DialogFrame& dialog(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 panelSize) {
    engine::GameObject& root = s.createObject(name, &parent);
    root.addComponent<engine::ui::RectTransform>().stretch();
    auto& frame = root.addComponent<DialogFrame>();
    frame.panel = content::Library::shared().sprite("ui_panel");
    frame.panelSize = panelSize;
    return frame;
}

engine::ui::Text& dialogTitle(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& value,
                              int fontSize) {
    const engine::Vec2 panel = d.panelSize;
    auto& t = text(s, d.gameObject(), name, value, fontSize, {0.5f, 0.5f}, {0, -panel.y * 0.5f + 52},
                   {panel.x - 48, 64});
    t.setFont(engine::FontCache::kSansBold);
    return t;
}

engine::ui::Text& dialogBody(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& value,
                             int fontSize) {
    const engine::Vec2 panel = d.panelSize;
    // Between the title band (top 90) and the button row (bottom 120).
    const float top = -panel.y * 0.5f + 90, bottom = panel.y * 0.5f - 120;
    return text(s, d.gameObject(), name, value, fontSize, {0.5f, 0.5f}, {0, (top + bottom) * 0.5f},
                {panel.x - 72, bottom - top});
}

engine::ui::Button& dialogButton(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& label,
                                 float x, bool primary) {
    const float y = d.panelSize.y * 0.5f - 24 - kDialogButtonSize.y * 0.5f;
    return textButton(s, d.gameObject(), name, label, {0.5f, 0.5f}, {x, y}, kDialogButtonSize, primary);
}

uint32_t tileId(const std::string& name) {
    const auto& tiles = content::tileTable();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name) return static_cast<uint32_t>(i + 1);
    assert(false && "no tile has that name");
    return 0;
}

}  // namespace kit
