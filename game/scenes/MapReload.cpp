#include "game/scenes/MapReload.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWatch.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/SceneKit.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

// Errors shown at once; the rest are counted (all of them go to the log and stderr).
constexpr size_t kShownErrors = 4;

}  // namespace

void MapReload::onLoad() {
    auto* watch = engine().find<engine::FileWatch>();
    if (!watch) return;
    watch->watch(path);
    seen_ = watch->changes(path);
}

void MapReload::onFrame() {
    auto* watch = engine().find<engine::FileWatch>();
    if (!watch || watch->changes(path) == seen_) return;
    seen_ = watch->changes(path);
    std::vector<std::string> errors;
    if (LevelLoader::read(path, errors)) {
        engine().log().write("map saved: " + path + ", restarting");
        // The map starts again as a mission starts, whatever is open now: at full speed
        // (the pause menu may hold time at 0), with the sound on and the enemies free.
        if (ModalDialogs::pauseOpen()) ModalDialogs::pauseClosed();
        ModalDialogs::leaveAtFullSpeed(engine());
        ModalDialogs::setSoundPause(engine(), false);
        KEY::isAllEnemyActive = true;
        engine().scenes().load(scene().index());
        return;
    }
    errors_ = std::move(errors);
    for (const auto& e : errors_) {
        engine().log().write(e);
        std::fprintf(stderr, "deadtown: %s\n", e.c_str());
    }
    showErrors();
}

void MapReload::showErrors() {
    if (engine::GameObject* old = panel_.get()) scene().destroy(*old);
    engine::Scene& s = scene();
    // Over everything, taking no clicks: the mission under it goes on being played.
    engine::GameObject& canvas = menukit::canvas(s, "MapErrors", 90);
    panel_ = engine::ObjectRef(canvas);
    std::string lines;
    size_t count = 0;
    for (; count < errors_.size() && count < kShownErrors; ++count) lines += (count ? "\n" : "") + errors_[count];
    if (errors_.size() > kShownErrors) {
        lines += "\n(and " + std::to_string(errors_.size() - kShownErrors) + " more)";
        ++count;
    }
    // Under the objective and the readouts, above the survivor in the middle of the screen; as
    // tall as its lines.
    const float height = 56.0f + 27.0f * static_cast<float>(count);
    engine::GameObject& panel = kit::image(s, canvas, "MapErrorPanel", "ui_panel", {0.5f, 0.0f}, {0, 176},
                                           {1040, height}, {0.25f, 0.08f, 0.08f, 0.92f});
    panel.getComponent<engine::ui::Image>()->raycastTarget = false;
    kit::text(s, panel, "MapErrorTitle", "THE MAP AS SAVED HAS ERRORS: still playing the last good one", 24,
              {0.5f, 0.0f}, {0, 10}, {1000, 34}, engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f})
        .raycastTarget = false;
    kit::text(s, panel, "MapErrorText", lines, 19, {0.5f, 0.0f}, {0, 46}, {1000, height - 50},
              engine::ui::TextAnchor::UpperLeft, {1.0f, 0.9f, 0.88f, 1.0f})
        .raycastTarget = false;
}
