/*
 * Drives the endless night as a loop between a timed sequence and the frame update. The breather
 * sequence refills the crates, announces the next wave and, after its wait, calls startWave, which
 * queues shuffled healths. While fighting_ is set, onFrame drops dead entries, moves stuck
 * enemies, spawns at intervals and begins the next breather once nothing is left. pickSpawn serves
 * the zombies, the boss and the stuck alike, so they share one patience clock. runOver sets over_,
 * after which neither frames nor a pending breather start anything more.
 */
#include "game/endless/EndlessController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "game/endless/EndlessResults.h"
#include "game/endless/SpawnReach.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/state/KEY.h"
#include "game/state/ports/Notifier.h"
#include "game/world/WorldTemplates.h"

namespace {

// Farther than any map reaches: a wave's zombies chase from the moment they appear.
constexpr float kAwakeRange = 10000.0f;
// What a wave's zombie may drop (the last entry never drops, as in every drop list).
const std::vector<std::string> kDrops = {"money", "restore_hp", "restore_ammo", "snow"};

}  // namespace

// These counters outlive the scene, and figures() reads the kills from them, so without the reset
// a new run would begin with the last one's kills.
void EndlessController::onLoad() {
    KEY::enemyKilledInCurrentMission = 0;
    KEY::coinEarnInCurrentMisson = 0;
    KEY::hurtCount = 0;
    // A finished mission leaves the survivor out of harm's way until the next mission's
    // finish resets it; the night has no finish, so it must, or he never falls.
    KEY::isMissionComplete = false;
}

// bestBefore_ is fixed here because written_ climbs with the run; runOver could not tell a new
// best by comparing against written_.
void EndlessController::onStart() {
    startedAt_ = engine().time().time();
    written_ = EndlessBest::read(engine().prefs(), mapId);
    bestBefore_ = written_.score;
    startSequence(_breather(1));
}

engine::Sequence EndlessController::_breather(int next) {
    fighting_ = false;
    refillCrates();
    Notifier::post(scene(), "WAVE " + std::to_string(next));
    setLabel("Wave " + std::to_string(next) + " is coming");
    // The survivor may die during this wait, so over_ is asked again before the wave starts.
    co_await engine::wait(breather);
    if (!over_) startWave(next);
}

void EndlessController::startWave(int number) {
    wave_ = number;
    const EndlessWave w = EndlessWave::of(number);
    queue_.clear();
    for (int i = 0; i < w.zombies; ++i) queue_.push_back(w.healthOf(i));
    // The kinds mixed through the wave, by the run's own draws.
    engine::Random& random = engine().random();
    // Shuffles from the back: each place swaps with one at or before it. The upper bound of range
    // must be exclusive, or index i would fall past the places still open.
    for (size_t i = queue_.size(); i > 1; --i)
        std::swap(queue_[i - 1], queue_[static_cast<size_t>(random.range(0, static_cast<int>(i)))]);
    bossWaiting_ = w.boss;
    nextSpawnAt_ = engine().time().time();
    fighting_ = true;
}

// Counts only entries whose object still exists, so the answer is right even before onFrame has
// erased the dead ones.
int EndlessController::alive() const {
    int n = 0;
    for (const auto& e : enemies_)
        if (e.ref) ++n;
    return n;
}

void EndlessController::onFrame() {
    if (over_) return;
    if (fighting_) {
        enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(), [](const Enemy& e) { return !e.ref; }),
                       enemies_.end());
        const double now = engine().time().time();
        moveTheStuck(now);
        // The boss goes before the queue, and while no place is found for him the zombies wait
        // behind him. The next time is set even when a spawn fails, so a failed pick is tried
        // again after the interval, not on the next frame.
        if (now >= nextSpawnAt_ && (!queue_.empty() || bossWaiting_) && alive() < maxAlive) {
            if (bossWaiting_) {
                if (spawnBoss()) bossWaiting_ = false;
            } else {
                spawnOne();
            }
            nextSpawnAt_ = now + EndlessWave::of(wave_).spawnEvery;
        }
        // Counted after the spawn, so a zombie leaving the queue for enemies_ keeps the total: 3
        // queued, 2 alive and a waiting boss make 6.
        const int left = static_cast<int>(queue_.size()) + alive() + (bossWaiting_ ? 1 : 0);
        setLabel("Wave " + std::to_string(wave_) + ": " + std::to_string(left) + (left == 1 ? " zombie" : " zombies") +
                 " left");
        // completed_ rises before figures() is read below, so the finished wave's 100 points are
        // stored in this same frame.
        if (left == 0) {
            completed_ = wave_;
            fighting_ = false;
            startSequence(_breather(wave_ + 1));
        }
    }
    // A new best is kept at once, so a run cut short by a killed process still counts.
    const EndlessBest now = figures();
    // The three figures are compared separately since raise stores them separately. Reading
    // written_ back makes the test false again, so the store is not written every frame.
    if (now.score > written_.score || now.waves > written_.waves || now.kills > written_.kills) {
        EndlessBest::raise(engine().prefs(), mapId, now);
        written_ = EndlessBest::read(engine().prefs(), mapId);
    }
}

// Both axes must be inside, and the edge itself is outside: with a half width of 10, a margin of
// 1.5 and the centre at 0, x = 11.4 is in view and 11.5 is not.
bool EndlessController::inView(const engine::CameraView& view, engine::Vec2 point, float margin) {
    const engine::Vec2 h = view.halfExtents();
    return std::fabs(point.x - view.center.x) < h.x + margin && std::fabs(point.y - view.center.y) < h.y + margin;
}

bool EndlessController::pickSpawn(engine::Vec2& out, float clearance) {
    const engine::Camera* camera = engine::Camera::main(scene());
    std::vector<engine::Vec2> free;
    // Without a camera every point counts as out of view.
    for (engine::Vec2 p : spawnPoints)
        if (!camera || !inView(camera->view(), p, viewMargin)) free.push_back(p);
    if (free.empty()) return false;
    std::vector<engine::Vec2> leading;
    if (engine::GameObject* survivor = scene().findWithTag("Player")) {
        // The boss squeezes through passages its own grid counts as closed, where a zombie walks.
        for (float c : {clearance, 0.0f}) {
            const std::vector<bool> leads = SpawnReach::leads(engine(), free, *survivor, c);
            for (size_t i = 0; i < free.size(); ++i)
                if (leads[i]) leading.push_back(free[i]);
            // For a zombie the first pass already used clearance 0, so this also stops the same
            // question being asked twice.
            if (!leading.empty() || c <= 0.0f) break;
        }
    } else {
        leading = free;
    }
    const double now = engine().time().time();
    if (leading.empty()) {
        // A negative value means no wait is running. If the first failure comes at 100 s with a
        // patience of 10, calls return false until 110 s; from then on any point out of view is
        // taken, until one that leads to the survivor turns up and clears the clock.
        if (noSpawnSince_ < 0) noSpawnSince_ = now;
        if (now - noSpawnSince_ < patience) return false;
        leading = free;
    } else {
        noSpawnSince_ = -1.0;
    }
    out = leading[static_cast<size_t>(engine().random().range(0, static_cast<int>(leading.size())))];
    return true;
}

void EndlessController::moveTheStuck(double now) {
    const engine::GameObject* survivor = scene().findWithTag("Player");
    // Held enemies stand still by the rules; so does every one at the survivor.
    if (!survivor || !KEY::isAllEnemyActive) {
        // Restarting the clocks keeps time spent held from counting as being stuck once the
        // enemies move again.
        for (auto& e : enemies_) e.since = now;
        return;
    }
    const engine::Camera* camera = engine::Camera::main(scene());
    for (auto& e : enemies_) {
        engine::GameObject* o = e.ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        const engine::Vec2 here = o->position();
        // spot is an anchor, not last frame's position: an enemy creeping slowly still gets beyond
        // stuckRadius in the end and is not taken for stuck.
        if (engine::Vec2::distance(here, e.spot) > stuckRadius ||
            engine::Vec2::distance(here, survivor->position()) < nearSurvivor) {
            e.spot = here;
            e.since = now;
            continue;
        }
        const bool seen = camera && inView(camera->view(), here, 0.0f);
        // With the default of 15 s, an enemy out of view is moved after 15 s and one in view after
        // 45 s.
        if (now - e.since < (seen ? 3.0 : 1.0) * stuckSeconds) continue;
        const engine::NavAgent* agent = o->getComponent<engine::NavAgent>();
        engine::Vec2 to;
        // since is left as it was, so the move is tried again on the next frame.
        if (!pickSpawn(to, agent ? agent->clearance : 0.0f)) continue;
        // A physics body is moved through the body itself, and its velocity is cleared so it does
        // not carry the old push into the new place.
        if (auto* body = o->getComponent<engine::Rigidbody>()) {
            body->setPosition(to);
            body->setVelocity({});
        } else {
            o->setPosition(to);
        }
        e.spot = to;
        e.since = now;
    }
}

void EndlessController::spawnOne() {
    engine::Vec2 at;
    // The point is picked before the health is popped, so a failed pick loses no zombie from the
    // wave.
    if (queue_.empty() || !pickSpawn(at, 0.0f)) return;
    const int health = queue_.back();
    queue_.pop_back();
    engine::GameObject& z = scene().instantiate(*templates::zombie(health), at, 0.0f);
    if (auto* agent = z.getComponent<engine::NavAgent>()) agent->speed *= EndlessWave::of(wave_).pace;
    if (auto* zc = z.getComponent<ZombieController>()) {
        zc->activeRange = kAwakeRange;
        for (const auto& tag : kDrops) zc->items.push_back(templates::pickup(tag));
    }
    enemies_.push_back({engine::ObjectRef(z), at, engine().time().time()});
}

// Returns false when no boss was placed, which keeps bossWaiting_ set and the wave open.
bool EndlessController::spawnBoss() {
    engine::Vec2 at;
    if (!bossBar || !pickSpawn(at, templates::kBossClearance)) return false;
    engine::GameObject& b = scene().instantiate(*templates::boss(), at, 0.0f);
    if (auto* bc = b.getComponent<BossController>()) {
        bc->activeRange = kAwakeRange;
        bc->healthBar = bossBar(scene());
    }
    // Being in enemies_, the boss counts towards alive() and maxAlive and can be moved when stuck.
    enemies_.push_back({engine::ObjectRef(b), at, engine().time().time()});
    startSequence(_bringOut(engine::ObjectRef(b)));
    return true;
}

// The reference is held by value across the wait and resolved afterwards, since the boss may be
// gone by then.
engine::Sequence EndlessController::_bringOut(engine::ObjectRef boss) {
    // A boss hides itself at its first frame, a mission's until its stage; this one at once.
    co_await engine::wait(0.1);
    if (engine::GameObject* b = boss.get())
        if (auto* bc = b->getComponent<BossController>()) bc->active();
}

void EndlessController::refillCrates() {
    if (!registry || crates.layers.empty()) return;
    // Works on a copy and strikes out the crates still standing, so only broken or never built
    // ones are made and none is doubled.
    engine::TiledMap missing = crates;
    for (auto& l : missing.layers)
        l.objects.erase(std::remove_if(l.objects.begin(), l.objects.end(),
                                       [&](const engine::TiledObject& o) {
                                           auto it = builtCrates.find(o.id);
                                           return it != builtCrates.end() && it->second;
                                       }),
                        l.objects.end());
    std::vector<std::string> errors;
    std::map<int, engine::ObjectRef> built;
    // The same objects built once already: nothing an author could get wrong is left.
    engine::buildTiledObjects(scene(), missing, *registry, errors, &built);
    // Only the rebuilt ids are overwritten; standing crates keep their references for the next
    // breather.
    for (auto& [id, ref] : built) builtCrates[id] = ref;
}

// Stores before reading written_ back, so the best handed to the results already includes this
// run.
void EndlessController::runOver() {
    if (over_) return;
    over_ = true;
    fighting_ = false;
    endedAt_ = engine().time().time();
    const EndlessBest run = figures();
    EndlessBest::raise(engine().prefs(), mapId, run);
    const bool newBest = run.score > bestBefore_;
    written_ = EndlessBest::read(engine().prefs(), mapId);
    setLabel("Waves survived: " + std::to_string(completed_));
    if (auto* r = results.get()) r->show(run, runSeconds(), newBest, written_);
}

// endedAt_ stays negative while the run lasts; once set, it freezes the time.
double EndlessController::runSeconds() const {
    const double end = endedAt_ >= 0 ? endedAt_ : engine().time().time();
    return std::max(0.0, end - startedAt_);
}

EndlessBest EndlessController::figures() const {
    EndlessBest b;
    b.kills = KEY::enemyKilledInCurrentMission;
    b.waves = completed_;
    // For example, 250 kills and 7 completed waves score 950.
    b.score = EndlessScore::score(b.kills, b.waves);
    return b;
}

void EndlessController::setLabel(const std::string& text) {
    // onFrame calls this every frame of a wave, so the text is assigned only when it differs.
    if (engine::GameObject* label = txtQuest.get())
        if (auto* t = label->getComponent<engine::ui::Text>())
            if (t->text != text) t->text = text;
}
