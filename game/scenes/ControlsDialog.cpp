#include "game/menus/ControlsScreen.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"

namespace {

// One way of setting the rows out: `columns` columns of rows under the title, each row a
// label, the keys and the gamepad buttons, cells kit::kTouch tall so a thumb hits them.
struct Grid {
    int columns;
    float column;  // a column's width
    float label;   // the label's width, then the cells'
    float cell;
};
constexpr float kTop = 96, kRowStep = 96, kLeft = 24, kGap = 6;
// Sideways three columns of four rows fill the layout's width; upright two of six.
constexpr Grid kWide{3, 397, 125, 124}, kUpright{2, 324, 112, 100};
constexpr engine::Vec2 kWidePanel{1240, 600}, kUprightPanel{696, 880};

engine::Vec2 cellAt(const Grid& g, int action, int part) {
    const int rows = (InputBindings::kActions + g.columns - 1) / g.columns;
    const float x = kLeft + static_cast<float>(action / rows) * g.column;
    const float y = kTop + static_cast<float>(action % rows) * kRowStep;
    if (part == 0) return {x, y};
    return {x + g.label + kGap + static_cast<float>(part - 1) * (g.cell + kGap), y};
}

// Places `o`, part `part` of the row of `action` (0 the label, 1 the keys, 2 the buttons),
// for the upright layout; its words a size smaller there.
void placeCell(engine::GameObject& o, int action, int part) {
    const float width = part == 0 ? kUpright.label : kUpright.cell;
    menukit::upright(o, {0, 0}, cellAt(kUpright, action, part), {width, kit::kTouch}).upright.fontSize = 19;
}

}  // namespace

// The rows under the title, then what the screen says, RESET and BACK. Every cell and button
// is kit::kTouch tall; the panel takes most of the layout.
ControlsScreen& addControlsDialog(engine::Scene& s, engine::GameObject& canvas) {
    menukit::Dialog d = menukit::dialog(s, canvas, "ControlsDialog", "CONTROLS", kWidePanel, kUprightPanel);
    auto& screen = d.root.addComponent<ControlsScreen>();
    // It opens over a settings dialog: only its own rows should be read.
    d.frame.dim = {0.0f, 0.0f, 0.0f, 0.92f};
    const engine::Vec2 kCell{kWide.cell, kit::kTouch};
    engine::ui::Button* first = nullptr;
    for (int i = 0; i < InputBindings::kActions; ++i) {
        const auto a = static_cast<InputBindings::Action>(i);
        const InputBindings::Row& row = InputBindings::row(a);
        auto& label = kit::text(s, d.panel, std::string("Label_") + row.tag, row.label, 22, {0, 0}, cellAt(kWide, i, 0),
                                {kWide.label, kCell.y}, engine::ui::TextAnchor::MiddleLeft);
        placeCell(label.gameObject(), i, 0);
        auto& key = kit::button(s, d.panel, std::string("btnKey_") + row.tag, "", {0, 0}, cellAt(kWide, i, 1), kCell,
                                20, kit::Style::Secondary);
        placeCell(key.gameObject(), i, 1);
        key.onClick.add([ref = engine::ComponentRef<ControlsScreen>(screen), a] {
            if (auto* c = ref.get()) c->chooseKey(a);
        });
        screen.keyButtons[i] = key;
        if (!first) first = &key;
        if (row.padFixed) {
            auto& pad = kit::text(s, d.panel, std::string("Pad_") + row.tag, "LEFT STICK", 20, {0, 0},
                                  cellAt(kWide, i, 2), kCell, engine::ui::TextAnchor::MiddleCenter,
                                  {0.8f, 0.8f, 0.8f, 1.0f});
            placeCell(pad.gameObject(), i, 2);
        } else {
            auto& pad = kit::button(s, d.panel, std::string("btnPad_") + row.tag, "", {0, 0}, cellAt(kWide, i, 2),
                                    kCell, 20, kit::Style::Secondary);
            placeCell(pad.gameObject(), i, 2);
            pad.onClick.add([ref = engine::ComponentRef<ControlsScreen>(screen), a] {
                if (auto* c = ref.get()) c->chooseButton(a);
            });
            screen.padButtons[i] = pad;
        }
    }
    // The bottom row: what the screen says on the left, RESET and BACK on the right.
    // Upright the words take a line of their own above the buttons.
    screen.prompt = kit::text(s, d.panel, "Prompt", "", 24, {0, 1}, {kLeft, -8}, {660, kCell.y},
                              engine::ui::TextAnchor::MiddleLeft, {1.0f, 0.82f, 0.35f, 1.0f});
    menukit::upright(screen.prompt->gameObject(), {0, 1}, {kLeft, -104}, {kUprightPanel.x - 2 * kLeft, 80});
    auto& reset = kit::button(s, d.panel, "btnReset", "RESET", {1.0f, 1.0f}, {-290, -8}, {250, kCell.y}, 30,
                              kit::Style::Secondary);
    auto& close = kit::button(s, d.panel, "btnClose", "BACK", {1.0f, 1.0f}, {-kLeft, -8}, {250, kCell.y}, 30);
    reset.onClick.add(kit::call(screen, &ControlsScreen::reset));
    close.onClick.add(kit::call(screen, &ControlsScreen::hide));
    screen.resetButton = reset;
    screen.closeButton = close;
    auto& scope = menukit::scopeOf(d.root);
    scope.firstSelected = *first;
    scope.onCancel.add(kit::call(screen, &ControlsScreen::back));
    screen.scope = scope;
    d.frame.defaultButton = *first;
    return screen;
}
