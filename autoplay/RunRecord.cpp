/*
 * Turns engine callbacks into a list of scene visits and writes that list out as JSON. Loading a
 * scene appends a visit and opens it, lateFrame counts health crossings while a mission is open,
 * and unloading samples the game's counters into the visit and closes it. The figures come from
 * the static KEY fields, so those must still hold the ending scene's values when the unload
 * callback runs. A report can be taken mid-scene, because the open visit is sampled into a copy.
 */
#include "autoplay/RunRecord.h"

#include <cstdio>

#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"

namespace autoplay {

namespace {

// The range test relies on the mission indices being consecutive; a custom map has an index of its
// own and is tested apart.
bool isMission(int scene) {
    return (scene >= SceneIndex::Mission1 && scene <= SceneIndex::Mission4) || scene == SceneIndex::CustomMap;
}
constexpr int kShop = SceneIndex::Shop;

SceneVisit::Holdings holdings() {
    return {KEY::coin, KEY::totalBomb, KEY::totalAmmoShotGun, KEY::totalAmmoRifle, KEY::isShotGunUnlock,
            KEY::isRifleUnlock};
}

std::string holdingsJson(const SceneVisit::Holdings& h) {
    return "{\"coin\": " + std::to_string(h.coin) + ", \"bombs\": " + std::to_string(h.bombs) +
           ", \"ammoShotgun\": " + std::to_string(h.ammoShotgun) + ", \"ammoRifle\": " + std::to_string(h.ammoRifle) +
           ", \"shotgun\": " + (h.shotgun ? "true" : "false") + ", \"rifle\": " + (h.rifle ? "true" : "false") + "}";
}

}  // namespace

RunRecord::RunRecord(engine::Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    // A scene may already be there (loaded before the record was made).
    if (engine_.hasScene()) sceneLoaded(engine_.scene());
}

RunRecord::~RunRecord() { engine_.removeSystem(this); }

void RunRecord::sceneLoaded(engine::Scene& scene) {
    SceneVisit v;
    v.scene = scene.index();
    if (isMission(v.scene)) v.mission = KEY::currentMission;
    if (v.scene == kShop) v.in = v.out = holdings();
    visits_.push_back(v);
    enteredAt_ = engine_.time().time();
    open_ = true;
    // Forgets the previous scene's health. Without this, a survivor who ended one mission at 0 and
    // starts the next at full health would count as reborn.
    hpSeen_ = false;
}

// Overwrites the figures instead of adding to them, so sampling the same visit again is harmless.
// Deaths and reborns are left alone, since lateFrame accumulates those.
void RunRecord::sample(SceneVisit& v) const {
    v.gameSeconds = engine_.time().time() - enteredAt_;
    if (v.scene == kShop) v.out = holdings();
    if (!isMission(v.scene)) return;
    v.kills = KEY::enemyKilledInCurrentMission;
    v.hurts = KEY::hurtCount;
    v.coins = KEY::coinEarnInCurrentMisson;
    v.finished = KEY::isMissionComplete;
    v.stars = v.finished ? KEY::star : 0;
}

void RunRecord::sceneUnloading(engine::Scene&) {
    if (!open_ || visits_.empty()) return;
    sample(visits_.back());
    open_ = false;
}

void RunRecord::lateFrame() {
    if (!open_ || visits_.empty()) return;
    SceneVisit& v = visits_.back();
    if (!isMission(v.scene)) return;
    // Health is set full before the survivor's first frame; count from then on.
    const int hp = KEY::hp;
    // Counts crossings of zero, not frames spent there: health of 30, 0, 0, 100 over four frames
    // gives one death and one reborn. The first frame only sets the baseline.
    if (hpSeen_) {
        if (lastHp_ > 0 && hp <= 0) ++v.deaths;
        if (lastHp_ <= 0 && hp > 0) ++v.reborns;
    }
    lastHp_ = hp;
    hpSeen_ = true;
}

std::vector<SceneVisit> RunRecord::visits() const {
    std::vector<SceneVisit> out = visits_;
    if (open_ && !out.empty()) sample(out.back());
    return out;
}

int RunRecord::gameEnds() const {
    int n = 0;
    for (auto& v : visits_) n += v.scene == SceneIndex::GameEnd;
    return n;
}

std::string RunRecord::toJson(const std::string& indent) const {
    const std::vector<SceneVisit> all = visits();
    auto seconds = [](double s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", s);
        return std::string(buf);
    };
    std::string out = "{\n" + indent + "  \"scenes\": [";
    double total = 0.0;
    for (size_t i = 0; i < all.size(); ++i) {
        out += (i ? ", " : "") + std::to_string(all[i].scene);
        total += all[i].gameSeconds;
    }
    out += "],\n" + indent + "  \"missions\": [";
    bool first = true;
    // Visits of other scenes are skipped, so the index cannot tell where a comma belongs; `first`
    // does, and it also lets an empty list close as [] on the same line.
    for (auto& v : all) {
        if (!isMission(v.scene)) continue;
        out += first ? "\n" : ",\n";
        first = false;
        out += indent + "    {\"mission\": " + std::to_string(v.mission) + ", \"scene\": " + std::to_string(v.scene) +
               ", \"kills\": " + std::to_string(v.kills) + ", \"deaths\": " + std::to_string(v.deaths) +
               ", \"reborns\": " + std::to_string(v.reborns) + ", \"hurts\": " + std::to_string(v.hurts) +
               ", \"coins\": " + std::to_string(v.coins) + ", \"stars\": " + std::to_string(v.stars) +
               ", \"finished\": " + (v.finished ? "true" : "false") + ", \"gameSeconds\": " + seconds(v.gameSeconds) +
               "}";
    }
    out += first ? "]" : "\n" + indent + "  ]";
    out += ",\n" + indent + "  \"shopVisits\": [";
    first = true;
    for (auto& v : all) {
        if (v.scene != kShop) continue;
        out += first ? "\n" : ",\n";
        first = false;
        out += indent + "    {\"in\": " + holdingsJson(v.in) + ", \"out\": " + holdingsJson(v.out) + "}";
    }
    out += first ? "]" : "\n" + indent + "  ]";
    out += ",\n" + indent + "  \"gameEnds\": " + std::to_string(gameEnds());
    // Read at the moment of the call, unlike the sampled figures of closed visits.
    out += ",\n" + indent + "  \"coin\": " + std::to_string(KEY::coin);
    out += ",\n" + indent + "  \"gameSeconds\": " + seconds(total) + "\n" + indent + "}";
    return out;
}

}  // namespace autoplay
