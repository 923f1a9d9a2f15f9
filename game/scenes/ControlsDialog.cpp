#include "game/menus/ControlsScreen.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"

// Two columns of six rows under the title: a label, the keys, the gamepad buttons; then what
// the screen says, RESET and BACK. Cells and buttons are 82 canvas units tall, a thumb's
// width on a phone held sideways; the panel takes the layout's whole height.
ControlsScreen& addControlsDialog(engine::Scene& s, engine::GameObject& canvas) {
    menukit::Dialog d = menukit::dialog(s, canvas, "ControlsDialog", "CONTROLS", {1240, 720});
    auto& screen = d.root.addComponent<ControlsScreen>();
    // It opens over a settings dialog: only its own rows should be read.
    d.frame.dim = {0.0f, 0.0f, 0.0f, 0.92f};
    constexpr float kTop = 128, kRowStep = 83, kColumn = 610, kLeft = 24;
    constexpr int kRows = 6;
    constexpr engine::Vec2 kCell{176, 82};
    engine::ui::Button* first = nullptr;
    for (int i = 0; i < InputBindings::kActions; ++i) {
        const auto a = static_cast<InputBindings::Action>(i);
        const InputBindings::Row& row = InputBindings::row(a);
        const float x = kLeft + (i / kRows) * kColumn, y = kTop + (i % kRows) * kRowStep;
        kit::text(s, d.panel, std::string("Label_") + row.tag, row.label, 24, {0, 0}, {x, y}, {210, kCell.y},
                  engine::ui::TextAnchor::MiddleLeft);
        auto& key = kit::button(s, d.panel, std::string("btnKey_") + row.tag, "", {0, 0}, {x + 214, y}, kCell, 22,
                                kit::Style::Secondary);
        key.onClick.add([ref = engine::ComponentRef<ControlsScreen>(screen), a] {
            if (auto* c = ref.get()) c->chooseKey(a);
        });
        screen.keyButtons[i] = key;
        if (!first) first = &key;
        if (row.padFixed) {
            kit::text(s, d.panel, std::string("Pad_") + row.tag, "LEFT STICK", 22, {0, 0}, {x + 398, y}, kCell,
                      engine::ui::TextAnchor::MiddleCenter, {0.8f, 0.8f, 0.8f, 1.0f});
        } else {
            auto& pad = kit::button(s, d.panel, std::string("btnPad_") + row.tag, "", {0, 0}, {x + 398, y}, kCell, 22,
                                    kit::Style::Secondary);
            pad.onClick.add([ref = engine::ComponentRef<ControlsScreen>(screen), a] {
                if (auto* c = ref.get()) c->chooseButton(a);
            });
            screen.padButtons[i] = pad;
        }
    }
    // The bottom row: what the screen says on the left, RESET and BACK on the right.
    screen.prompt = kit::text(s, d.panel, "Prompt", "", 24, {0, 1}, {kLeft, -8}, {660, kCell.y},
                              engine::ui::TextAnchor::MiddleLeft, {1.0f, 0.82f, 0.35f, 1.0f});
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
