/*
 * Swaps two labels by whether the boss's bar is active, touching them only when that changes; a
 * missing layout or bar counts as no boss.
 */
#include "game/hud/BossBanner.h"

#include "engine/core/GameObject.h"
#include "game/hud/HudLayout.h"

void BossBanner::onLateFrame() {
    const HudLayout* l = layout.get();
    const engine::ui::RectTransform* bar = l ? l->bossBar.get() : nullptr;
    const bool boss = bar && bar->gameObject().activeInHierarchy();
    if (boss == naming_) return;
    naming_ = boss;
    if (auto* o = objective.get()) o->setEnabled(!boss);
    if (auto* n = bossName.get()) n->setEnabled(boss);
}
