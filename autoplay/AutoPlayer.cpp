#include "autoplay/AutoPlayer.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/state/Guns.h"
#include "game/state/SceneIndex.h"

namespace autoplay {

namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265f;
constexpr float kDeg = 180.0f / kPi;

// Keys a person would use on a desktop: fire, change gun, grenade.
constexpr engine::KeyCode kFireKey = SDLK_SPACE;
constexpr engine::KeyCode kGunKey = SDLK_q;
constexpr engine::KeyCode kBombKey = SDLK_g;

// Magazine sizes, which tell the guns apart on the ammunition label.
constexpr int kPistol = kGuns[0].magazine;
constexpr int kShotgun = kGuns[1].magazine;
constexpr int kRifle = kGuns[2].magazine;

// Zombies come closer than this: back off instead of standing to shoot.
constexpr float kTooClose = 2.2f;
// Enemies farther than this are not worth stopping for; the player walks on toward them.
constexpr float kEngageRange = 11.0f;
// Pickups closer than this are worth a detour.
constexpr float kPickupDetour = 9.0f;

const char* const kPickupTags[] = {"money", "restore_hp", "restore_ammo", "snow", "bomb_item"};
// The on-screen controls of a mission: not dialog buttons.
const char* const kControlNames[] = {"btnFire", "btnChangeGun", "btnBomb", "btnPause", "btnMap", "Joystick"};

float bearing(Vec2 from, Vec2 to) {
    float a = std::atan2(to.y - from.y, to.x - from.x) * kDeg;
    return a < 0 ? a + 360.0f : a;
}

bool isMissionScene(int scene) {
    return (scene >= SceneIndex::Mission1 && scene <= SceneIndex::Mission4) || scene == SceneIndex::CustomMap;
}
// A scene the survivor plays in: a mission or the endless night.
bool isPlayScene(int scene) { return isMissionScene(scene) || scene == SceneIndex::EndlessNight; }

bool isControl(const ButtonView& b) {
    for (const char* n : kControlNames)
        if (b.name == n) return true;
    return false;
}

// The first reachable push button matching one of the words, in the words' order.
const ButtonView* firstButton(const SceneView& view, std::initializer_list<const char*> words,
                              bool (*skip)(const ButtonView&) = nullptr) {
    for (const char* w : words)
        for (auto& b : view.buttons)
            if (b.reachable && b.isButton && !(skip && skip(b)) &&
                (containsWord(b.name, w) || containsWord(b.label, w)))
                return &b;
    return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(Plan plan, uint64_t seed) : plan_(plan), rng_(static_cast<uint32_t>(seed ^ (seed >> 32))) {}

float AutoPlayer::angleDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Vec2 AutoPlayer::aimStick(float degrees) {
    // The survivor turns only when both values pass 0.01; keep the smaller one just past that
    // and the move as short as the angle allows.
    constexpr float kClear = 0.012f;
    float c = std::cos(degrees / kDeg), s = std::sin(degrees / kDeg);
    float smaller = std::max(std::min(std::fabs(c), std::fabs(s)), 1e-4f);
    float m = std::clamp(kClear / smaller, 0.04f, 0.5f);
    float h = c * m, v = s * m;
    if (std::fabs(h) < kClear) h = std::copysign(kClear, c);
    if (std::fabs(v) < kClear) v = std::copysign(kClear, s);
    return {h, v};
}

std::vector<engine::KeyCode> AutoPlayer::directionKeys(Vec2 move) {
    if (move.length() < 0.1f) return {};
    // The nearest of the eight directions, in eighths of a turn.
    const int k = static_cast<int>(std::lround(std::atan2(move.y, move.x) / (kPi / 4.0f)));
    const Vec2 d = Vec2::fromAngle(45.0f * static_cast<float>(k));
    std::vector<engine::KeyCode> keys;
    if (d.x > 0.5f) keys.push_back(SDLK_RIGHT);
    if (d.x < -0.5f) keys.push_back(SDLK_LEFT);
    if (d.y > 0.5f) keys.push_back(SDLK_UP);
    if (d.y < -0.5f) keys.push_back(SDLK_DOWN);
    return keys;
}

void AutoPlayer::sceneChanged(const SceneView& view) {
    const int previous = scene_;
    scene_ = view.scene;
    sceneStart_ = view.gameTime;
    pressedInScene_.clear();
    shopRefused_ = false;
    shopBuys_ = 0;
    clickPhase_ = 0;
    nextClick_ = view.gameTime + 0.6;
    path_.clear();
    goalId_ = 0;
    doorsTried_.clear();
    givenUp_.clear();
    chaseId_ = 0;
    doorReached_.clear();
    evadeUntil_ = 0.0;
    unstickUntil_ = 0.0;
    dialogOpen_ = false;
    if (scene_ == SceneIndex::EndlessNight) resultsSeen_ = false;
    remembered_.clear();
    seen_.clear();
    turnAt_ = -10.0;
    facingBelief_ = -1.0f;
    turnFrames_ = 0;
    turnJudged_ = true;
    pointedAt_ = 0;
    shotDown_ = false;
    if (isPlayScene(scene_)) {
        // A map of the player's own is none of the four.
        if (isMissionScene(scene_)) missionPlayed_ = scene_ == SceneIndex::CustomMap ? 0 : scene_ - SceneIndex::Mission1 + 1;
        deathsSeen_ = 0;
        gameOverSeen_ = false;
        guns_.clear();
        gunNow_ = kPistol;
        gunChanges_ = 0;
    }
    if (scene_ == SceneIndex::MissionResults && isMissionScene(previous)) nextMission_ = std::min(4, missionPlayed_ + 1);
    // A map of the player's own is played once, to its end: there is no next one.
    if (scene_ == SceneIndex::MissionResults && previous == SceneIndex::CustomMap) {
        done_ = true;
        intent_ = "map finished";
    }
    if (scene_ == SceneIndex::GameEnd) {
        ++gamesFinished_;
        nextMission_ = 1;
    }
}

Hands AutoPlayer::think(const SceneView& view, const engine::NavGrid& grid) {
    if (view.scene != scene_) sceneChanged(view);
    Hands hands;
    hands.pointer = clickAt_;
    if (done_) {
        intent_ = "done";
    } else if (isPlayScene(view.scene)) {
        hands = mission(view, grid);
    } else {
        hands = menu(view);
    }
    tappedLast_ = hands.keys;
    if (plan_.bot == Bot::Keys && isMissionScene(view.scene)) {
        // What the keys just did to the facing, known without looking: a diagonal turns the
        // survivor, one key alone too once seen to.
        const std::vector<engine::KeyCode> keys = directionKeys(hands.move);
        // One key held long enough for the screen to show whether the survivor turned with it.
        if (keys.size() == 1 && keys == heldAlone_) {
            const ObjectView* survivor = view.withTag("Player");
            const float along = std::fmod(std::lround(std::atan2(hands.move.y, hands.move.x) / (kPi / 4.0f)) * 45.0f + 360.0f, 360.0f);
            if (survivor && view.gameTime - heldAloneSince_ > kReaction + 0.15 &&
                std::fabs(angleDelta(survivor->rotation, along)) < 1.0f)
                straightTurns_ = true;
        } else {
            heldAlone_ = keys.size() == 1 ? keys : std::vector<engine::KeyCode>{};
            heldAloneSince_ = view.gameTime;
        }
        if (keys.size() == 2 || (keys.size() == 1 && straightTurns_)) {
            const Vec2 d = hands.move;
            facingBelief_ = std::fmod(
                std::lround(std::atan2(d.y, d.x) / (kPi / 4.0f)) * 45.0f + 360.0f, 360.0f);
            facingSince_ = view.gameTime;
        }
    }
    return hands;
}

// --- pressing buttons ---------------------------------------------------------------------

bool AutoPlayer::click(const SceneView& view, const ButtonView& button, Hands& hands) {
    if (clickPhase_ == 1) {
        // Let go where it went down: a release over the button is the click.
        hands.pointer = clickAt_;
        hands.pointerDown = false;
        clickPhase_ = 0;
        nextClick_ = view.gameTime + 1.0;
        return true;
    }
    if (view.gameTime < nextClick_) return false;
    clickAt_ = button.screen.center();
    hands.pointer = clickAt_;
    hands.pointerDown = true;
    clickPhase_ = 1;
    ++pressedInScene_[button.name];
    intent_ = "press " + button.name;
    return true;
}

Hands AutoPlayer::menu(const SceneView& view) {
    Hands hands;
    hands.pointer = clickAt_;
    if (clickPhase_ == 1) {
        ButtonView none;
        click(view, none, hands);
        return hands;
    }
    const ButtonView* choice = nullptr;
    switch (view.scene) {
        case SceneIndex::MainMenu:
            choice = firstButton(view, {"play", "start"});
            break;
        case SceneIndex::MissionSelection: {
            if (plan_.endless && (gamesFinished_ >= 1 || endlessRuns_ >= 1)) {
                // Its card is on the last page: turn the pages until it shows.
                choice = firstButton(view, {"EndlessNight"});
                if (!choice) choice = firstButton(view, {"btnNextPage"});
                if (choice) break;
            }
            const int want = plan_.dieInMission > 0 ? plan_.dieInMission : nextMission_;
            for (int m = want; m >= 1 && !choice; --m) {
                const std::string name = "Mission" + std::to_string(m);
                for (auto& b : view.buttons)
                    if (b.reachable && b.isButton && b.name == name) choice = &b;
            }
            break;
        }
        case SceneIndex::Shop: {
            if (plan_.dieInMission > 0 && gameOverSeen_) {
                // Left the lost mission for the shop: the planned run is over.
                done_ = true;
                intent_ = "game over";
                return hands;
            }
            choice = shop(view);
            break;
        }
        case SceneIndex::Credits:
            choice = firstButton(view, {"back", "home", "ok"});
            break;
        case SceneIndex::MissionResults:
            choice = firstButton(view, {"ok", "next", "continue"});
            break;
        case SceneIndex::EndlessMaps: {
            // The maps in turn, run after run.
            int maps = 0;
            for (auto& b : view.buttons) maps += b.reachable && b.isButton && b.name.rfind("Map", 0) == 0;
            const std::string want = "Map" + std::to_string(maps > 0 ? endlessRuns_ % maps + 1 : 1);
            for (auto& b : view.buttons)
                if (b.reachable && b.isButton && b.name == want) choice = &b;
            break;
        }
        case SceneIndex::GameEnd:
            if (!plan_.endless && gamesFinished_ >= plan_.loops) {
                done_ = true;
                intent_ = "game end";
                return hands;
            }
            choice = firstButton(view, {"ok", "home", "menu"});
            break;
        default:
            break;
    }
    if (choice) {
        const bool wasUp = clickPhase_ == 0;
        click(view, *choice, hands);
        if (view.scene == SceneIndex::Shop && wasUp && clickPhase_ == 1) {
            // A warning means the shop would not sell: buy nothing more this visit.
            if (containsWord(choice->name, "Dialog")) shopRefused_ = true;
            if (choice->name == "Shotgun" || choice->name == "Rifle" || choice->name == "Grenade") ++shopBuys_;
        }
    } else {
        intent_ = "wait";
    }
    return hands;
}

namespace {

// The whole number a label shows (digits anywhere in it), or −1.
int shownNumber(const SceneView& view, const std::string& name) {
    for (auto& t : view.texts)
        if (t.name == name) {
            size_t at = t.text.find_first_of("0123456789");
            return at == std::string::npos ? -1 : std::atoi(t.text.c_str() + at);
        }
    return -1;
}

bool shows(const SceneView& view, const std::string& namePrefix) {
    for (auto& t : view.texts)
        if (t.name.rfind(namePrefix, 0) == 0) return true;
    return false;
}

}  // namespace

const ButtonView* AutoPlayer::shop(const SceneView& view) {
    // A dialog first: accept an unlock, close a warning (and buy nothing more this visit).
    if (const ButtonView* yes = firstButton(view, {"btnYes"})) return yes;
    for (auto& b : view.buttons)
        if (b.reachable && b.isButton && containsWord(b.name, "Dialog")) return &b;
    const int coins = shownNumber(view, "CoinRowText");
    const int grenades = shownNumber(view, "GrenadeOwnedText");
    const bool shotgunLocked = shows(view, "ShotgunPrice");
    const bool rifleLocked = shows(view, "RiflePrice");
    const int shotgunAmmo = shownNumber(view, "ShotgunOwnedText");
    const int rifleAmmo = shownNumber(view, "RifleOwnedText");
    // The prices the shop's tags show: 5000 and 2000 for the guns, 100 a grenade, 50 a pack.
    const char* want = nullptr;
    if (shopRefused_ || coins < 0 || shopBuys_ >= 20) {
        want = nullptr;
    } else if (rifleLocked && coins >= 5000) {
        want = "Rifle";
    } else if (shotgunLocked && coins >= 2000) {
        want = "Shotgun";
    } else if (grenades >= 0 && grenades < 4 && coins >= 100) {
        want = "Grenade";
    } else if (!rifleLocked && rifleAmmo >= 0 && rifleAmmo < 20 && coins >= 50) {
        want = "Rifle";
    } else if (!shotgunLocked && shotgunAmmo >= 0 && shotgunAmmo < 30 && coins >= 50) {
        want = "Shotgun";
    }
    if (want) {
        for (auto& b : view.buttons)
            if (b.reachable && b.isButton && b.name == want) return &b;
    }
    return firstButton(view, {"btnStart", "start", "play"});
}

bool AutoPlayer::dialog(const SceneView& view, Hands& hands) {
    std::vector<const ButtonView*> choices;
    for (auto& b : view.buttons)
        if (b.reachable && b.isButton && !isControl(b)) choices.push_back(&b);
    if (choices.empty() && clickPhase_ == 0) {
        dialogOpen_ = false;
        return false;
    }
    const bool gameOver = view.showsText("MISSION FAILED");
    if (scene_ == SceneIndex::EndlessNight && view.showsText("THE NIGHT IS OVER")) {
        if (!resultsSeen_) {
            resultsSeen_ = true;
            ++endlessRuns_;
        }
        if (endlessRuns_ >= plan_.loops) {
            done_ = true;
            intent_ = "night over";
            return true;
        }
        // The next map in turn: back to mission selection, which leads to the choice again.
        const ButtonView* next = nullptr;
        for (auto* b : choices)
            if (b->name == "btnMissions") next = b;
        ButtonView none;
        click(view, next ? *next : none, hands);
        return true;
    }
    if (!dialogOpen_) {
        dialogOpen_ = true;
        dialogSince_ = view.realTime;
        if (view.showsText("reborn")) ++deathsSeen_;
        if (gameOver) gameOverSeen_ = true;
    }
    // A dialog takes no press in its first moments (a click meant for the game must not
    // answer it), and a person reads it first anyway.
    if (clickPhase_ == 0 && view.realTime - dialogSince_ < kDialogPause) {
        intent_ = "read";
        return true;
    }
    const ButtonView* pick = nullptr;
    if (gameOver) {
        for (auto* b : choices)
            if (!containsWord(b->label, "yes") && !containsWord(b->name, "yes")) {
                pick = b;
                break;
            }
    } else {
        for (const char* w : {"yes", "ok", "next", "continue"}) {
            for (auto* b : choices)
                if (containsWord(b->name, w) || containsWord(b->label, w)) {
                    pick = b;
                    break;
                }
            if (pick) break;
        }
        if (!pick && !choices.empty()) pick = choices.front();
    }
    ButtonView none;
    click(view, pick ? *pick : none, hands);
    if (clickPhase_ == 0 && !pick) return !choices.empty();
    return true;
}

// --- playing ------------------------------------------------------------------------------

void AutoPlayer::tap(Hands& hands, engine::KeyCode key, double& last, double interval, double now) {
    if (now - last < interval) return;
    // Held last frame: it must go up before it can go down again.
    if (std::find(tappedLast_.begin(), tappedLast_.end(), key) != tappedLast_.end()) return;
    hands.keys.push_back(key);
    last = now;
}

void AutoPlayer::readAmmo(const SceneView& view) {
    for (auto& t : view.texts) {
        int mag = 0, size = 0, reserve = 0;
        char rest[16] = {};
        if (std::sscanf(t.text.c_str(), "%d/%d (%15[^)])", &mag, &size, rest) != 3) continue;
        if (size != kPistol && size != kShotgun && size != kRifle) continue;
        if (std::sscanf(rest, "%d", &reserve) != 1) reserve = -1;  // the pistol's "∞"
        gunNow_ = size;
        guns_[size] = {true, mag, reserve};
        return;
    }
}

bool AutoPlayer::wantGunChange() const {
    // Until every owned gun has been seen once, go round the cycle.
    if (gunChanges_ < 3 && !(guns_.count(kPistol) && gunChanges_ > 0 && gunNow_ == kPistol)) return true;
    return false;
}

bool AutoPlayer::inSight(const engine::NavGrid& grid, Vec2 from, Vec2 to) {
    if (grid.empty()) return true;
    // A zombie pressed against a wall stands in a cell the grid keeps clear of walls: look
    // at a point just short of it.
    const float d = Vec2::distance(from, to);
    if (d < 0.8f) return true;
    const Vec2 dir = (to - from).normalized();
    // So may the survivor, cornered (by the boss, say): look from a point just toward it.
    Vec2 eye = from;
    if (grid.blocked(grid.cellAt(from))) {
        if (d < 1.5f) return true;
        eye = from + dir * 0.7f;
    }
    return grid.lineClear(eye, to - dir * 0.7f);
}

Vec2 AutoPlayer::evade(const engine::NavGrid& grid, Vec2 from, const std::vector<const ObjectView*>& enemies) {
    // The way out that passes no zombie and ends farthest from them all; none when hemmed in.
    Vec2 best{};
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 16; ++i) {
        float a = i * (2.0f * kPi / 16.0f);
        Vec2 dir{std::cos(a), std::sin(a)};
        const Vec2 q = from + dir * 2.0f;
        if (!grid.empty() && !grid.lineClear(from, q)) continue;
        float nearest = std::numeric_limits<float>::infinity();
        bool blocked = false;
        for (auto* e : enemies) {
            const Vec2 rel = e->position - from;
            float along = std::clamp(Vec2::dot(rel, dir), 0.0f, 2.0f);
            const Vec2 closest = from + dir * along;
            if (along > 0.0f && Vec2::distance(closest, e->position) < e->radius + 0.5f) blocked = true;
            nearest = std::min(nearest, Vec2::distance(q, e->position));
        }
        if (blocked) continue;
        if (nearest > bestScore) {
            bestScore = nearest;
            best = dir;
        }
    }
    return best;
}

void AutoPlayer::updateField(const SceneView& view, const engine::NavGrid& grid, Vec2 from) {
    if (grid.empty()) return;
    // From the survivor's own cell even when the grid counts it too close to a wall (pressed
    // against one, or against a crate): its open neighbours lead on. Only when it has none,
    // from the nearest open cell.
    int cell = grid.cellAt(from);
    if (grid.blocked(cell)) {
        bool open = false;
        grid.forNeighbours(cell, [&](int, float) { open = true; });
        if (!open) cell = grid.nearestOpen(cell);
    }
    if (cell == field_.targetCell() && view.gameTime - fieldTime_ < 0.25 && fieldCells_ == grid.cellCount()) return;
    field_.build(grid, cell);
    fieldTime_ = view.gameTime;
    fieldCells_ = grid.cellCount();
}

int AutoPlayer::reachCell(const engine::NavGrid& grid, const ObjectView& o) const {
    if (grid.empty() || fieldCells_ != grid.cellCount()) return -1;
    const int cell = grid.cellAt(o.position);
    if (std::isfinite(field_.cost(cell))) return cell;
    // A solid thing (a door, a crate) stands in blocked cells: the best open cell beside it.
    const int r = static_cast<int>(std::ceil((o.radius + 0.6f) / grid.cellSize()));
    const int w = grid.width(), h = grid.height(), x0 = cell % w, y0 = cell / w;
    int best = -1;
    for (int y = std::max(0, y0 - r); y <= std::min(h - 1, y0 + r); ++y)
        for (int x = std::max(0, x0 - r); x <= std::min(w - 1, x0 + r); ++x) {
            const int c = y * w + x;
            if (std::isfinite(field_.cost(c)) && (best < 0 || field_.cost(c) < field_.cost(best))) best = c;
        }
    return best;
}

float AutoPlayer::pathDistance(const engine::NavGrid& grid, const ObjectView& o, Vec2 from) const {
    if (grid.empty()) return Vec2::distance(o.position, from);
    const int c = reachCell(grid, o);
    return c < 0 ? std::numeric_limits<float>::infinity() : field_.cost(c) * grid.cellSize();
}

Vec2 AutoPlayer::steer(const SceneView& view, const engine::NavGrid& grid, Vec2 from, const ObjectView& goal) {
    if (grid.empty()) return (goal.position - from).normalized();
    const double now = view.gameTime;
    if (goal.id != goalId_ || now - pathTime_ > 0.3 || path_.empty()) {
        goalId_ = goal.id;
        pathTime_ = now;
        path_.clear();
        // The field leads every cell to the survivor: walk it from the goal and turn it round.
        int c = reachCell(grid, goal);
        for (int guard = 0; c >= 0 && guard < grid.cellCount(); ++guard) {
            path_.push_back(grid.cellCenter(c));
            if (c == field_.targetCell()) break;
            c = field_.next(c);
        }
        std::reverse(path_.begin(), path_.end());
        if (path_.empty()) return {};
    }
    // Head for the farthest point of the path still in plain sight.
    while (path_.size() > 1 && Vec2::distance(from, path_.front()) < 0.3f) path_.erase(path_.begin());
    Vec2 aim = path_.front();
    for (size_t i = 0; i < path_.size() && i < 14; ++i)
        if (grid.lineClear(from, path_[i])) aim = path_[i];
    if (path_.size() <= 2 || Vec2::distance(from, goal.position) < 1.5f) aim = goal.position;
    return (aim - from).normalized();
}

Hands AutoPlayer::mission(const SceneView& shown, const engine::NavGrid& grid) {
    Hands hands;
    hands.pointer = clickAt_;
    if (dialog(shown, hands)) return hands;
    if (shotDown_) {
        // A shot's click: let go before anything else.
        shotDown_ = false;
        return hands;
    }
    SceneView perceived;
    if (limited()) perceived = perceive(shown, grid);
    const SceneView& view = limited() ? perceived : shown;
    if (view.timeScale <= 0.0f) {
        intent_ = "paused";
        return hands;
    }
    const ObjectView* player = view.withTag("Player");
    if (!player) {
        intent_ = "no survivor";
        return hands;
    }
    readAmmo(view);
    const double now = view.gameTime;
    const Vec2 p = player->position;
    std::vector<const ObjectView*> enemies = view.allWithTag("enemy");
    std::sort(enemies.begin(), enemies.end(), [&](auto* a, auto* b) {
        float da = Vec2::distance(a->position, p), db = Vec2::distance(b->position, p);
        return da != db ? da < db : a->id < b->id;
    });

    updateField(view, grid, p);
    // The planned game over: walk into the nearest zombie and let it bite.
    if (plan_.dieInMission > 0 && plan_.dieInMission == missionPlayed_ && isMissionScene(scene_)) {
        intent_ = "die";
        if (!enemies.empty()) hands.move = steer(view, grid, p, *enemies.front());
        return hands;
    }

    if (wantGunChange()) {
        double before = lastGunChange_;
        tap(hands, kGunKey, lastGunChange_, 0.4, now);
        if (lastGunChange_ != before) ++gunChanges_;
    }

    // Fight the nearest zombie in plain sight.
    const ObjectView* target = nullptr;
    for (auto* e : enemies) {
        if (Vec2::distance(e->position, p) > kEngageRange) break;
        if (auto it = givenUp_.find(e->id); it != givenUp_.end() && it->second > now) continue;
        if (inSight(grid, p, e->position)) {
            target = e;
            break;
        }
    }
    if (target || now < evadeUntil_) {
        // The boss's reach is wider than its body, and one touch of it costs three health.
        // A crowd closing in needs more room than one zombie.
        int near = 0;
        for (auto* e : enemies) near += Vec2::distance(e->position, p) < 5.0f;
        // Seeing it a moment late, a person keeps a little more room.
        const float tooClose = kTooClose + 0.4f * static_cast<float>(std::min(near - 1, 4)) +
                               (target && target->name == "Boss" ? 2.5f : 0.0f) + (limited() ? 0.8f : 0.0f);
        const float straight = target ? Vec2::distance(target->position, p) : 0.0f;
        // Only a zombie that can walk up to the survivor is worth running from.
        const bool close = target && straight < tooClose + target->radius &&
                           pathDistance(grid, *target, p) < 2.0f * straight + 1.0f;
        if (close && now >= evadeUntil_) {
            evadeDir_ = evade(grid, p, enemies);
            if (plan_.bot == Bot::Keys) {
                // Straight away from it along a line the keys shoot down: a zombie that
                // follows stays on that line, a turn and a shot away.
                float off = 0.0f;
                const Vec2 away = Vec2::fromAngle(keysFacing(bearing(p, target->position), off) + 180.0f);
                if (grid.empty() || grid.lineClear(p, p + away * 2.0f)) evadeDir_ = away;
            }
            // Cornered: nowhere to run, so stand and shoot.
            if (!(evadeDir_ == Vec2{})) evadeUntil_ = now + 0.35;
        }
        if (now < evadeUntil_) {
            intent_ = "back off";
            hands.move = evadeDir_;
            // With the pointer the survivor keeps its aim while it walks away.
            if (plan_.bot == Bot::Mouse && target) {
                bool fired = false;
                mouseShoot(view, *player, *target, bearing(p, target->position), hands, fired);
                intent_ = "back off";
            }
            // With keys: a turn and a shot now and then, when the line holds it.
            if (plan_.bot == Bot::Keys && target && (turnFrames_ > 0 || now - lastFire_ >= 0.3)) {
                float off = 0.0f;
                const float want = bearing(p, target->position);
                keysFacing(want + aimError(target->id, now), off);
                const float d = Vec2::distance(p, target->position);
                if (off <= std::clamp(std::atan2(std::max(target->radius, 0.3f), d) * kDeg, 2.0f, 12.0f)) {
                    bool fired = false;
                    Hands shot;
                    keysShoot(view, grid, *player, *target, want, 12.0f, shot, fired);
                    hands.move = shot.move;
                    hands.keys = shot.keys;
                    intent_ = fired ? "back off, shoot" : "back off";
                }
            }
            return hands;
        }
    }
    if (target) {
        const float d = Vec2::distance(target->position, p);
        // The muzzle sits beside the survivor's middle: turn so that its line, not the
        // survivor's, runs through the target.
        float want = bearing(p, target->position);
        const char* muzzle = gunNow_ == kPistol ? "HandGunPoint" : "ShortGunPoint";
        if (const ObjectView* m = view.named(muzzle); m && d > 0.5f) {
            const float r = player->rotation / kDeg;
            const float side = std::cos(r) * (m->position.y - p.y) - std::sin(r) * (m->position.x - p.x);
            want -= std::asin(std::clamp(side / d, -1.0f, 1.0f)) * kDeg;
        }
        // One that takes shot after shot and does not fall (out of the bullets' reach, behind
        // something they cannot pass) is left for a while.
        if (target->id != shootId_) {
            shootId_ = target->id;
            shootSince_ = now;
        } else if (now - shootSince_ > 8.0) {
            givenUp_[target->id] = now + 20.0;
            shootId_ = 0;
        }
        const float off = std::fabs(angleDelta(player->rotation, want));
        const float tolerance =
            limited() ? std::clamp(std::atan2(std::max(target->radius, 0.3f), d) * kDeg, 2.0f, 12.0f)
                      : std::clamp(std::atan2(std::max(target->radius, 0.3f) * 0.7f, d) * kDeg, 1.5f, 10.0f);
        auto grenade = [&] {
            int group = 0;
            for (auto* e : enemies)
                if (Vec2::distance(e->position, target->position) < 2.5f) ++group;
            if (group >= 3 && d > 3.5f && d < 9.0f) tap(hands, kBombKey, lastBomb_, 2.5, now);
        };
        if (limited()) {
            bool fired = false;
            if (plan_.bot == Bot::Keys)
                keysShoot(view, grid, *player, *target, want, tolerance, hands, fired);
            else
                mouseShoot(view, *player, *target, want, hands, fired);
            if (fired) grenade();
            return hands;
        }
        if (off <= tolerance) {
            intent_ = "shoot";
            tap(hands, kFireKey, lastFire_, 0.12, now);
            grenade();
        } else {
            intent_ = "aim";
            hands.move = aimStick(want);
        }
        return hands;
    }

    // Nothing to shoot: choose where to go, the nearest by the way there.
    const ObjectView* goal = nullptr;
    float best = std::numeric_limits<float>::infinity();
    auto consider = [&](const ObjectView& o, float extra) {
        if (auto it = givenUp_.find(o.id); it != givenUp_.end() && it->second > now) return;
        float d = pathDistance(grid, o, p) + extra;
        if (d < best) {
            best = d;
            goal = &o;
        }
    };
    for (auto& o : view.objects)
        for (const char* tag : kPickupTags)
            if (o.tag == tag && Vec2::distance(o.position, p) < kPickupDetour) consider(o, 0.0f);
    // The way on: the key and the flashlight, then every zombie that can be reached, then a
    // locked door (once the key is taken), then the finish zone.
    const bool keyLying = view.named("key") != nullptr;
    const bool goFinish = containsWord(view.text("txtQuest"), "safe zone");
    if (!goal)
        for (auto& o : view.objects)
            if ((o.name == "key" || containsWord(o.name, "flash")) && o.trigger) consider(o, 0.0f);
    if (!goal && !goFinish)
        for (auto* e : enemies) consider(*e, 0.0f);
    if (!goal && !keyLying)
        for (auto& o : view.objects)
            if (o.solid && (o.name == "Door" || containsWord(o.name, "gate")) && !doorsTried_.count(o.id))
                consider(o, 0.0f);
    if (!goal)
        for (auto& o : view.objects)
            if (o.trigger && (containsWord(o.name, "finish") || containsWord(o.name, "safe"))) consider(o, 0.0f);
    if (!goal && goFinish)
        for (auto* e : enemies) consider(*e, 0.0f);
    // A person who knows of nothing more goes to see what the map holds where they have not been.
    if (!goal && limited()) goal = explore(grid, now);
    if (!goal) {
        // Nowhere to go: a crate may stand in the way; else wander to see more of the map.
        for (auto& o : view.objects)
            if (o.tag == "box" && Vec2::distance(o.position, p) < 8.0f && inSight(grid, p, o.position)) {
                const float want = bearing(p, o.position);
                if (limited()) {
                    bool fired = false;
                    if (plan_.bot == Bot::Keys)
                        keysShoot(view, grid, *player, o, want, 4.0f, hands, fired);
                    else
                        mouseShoot(view, *player, o, want, hands, fired);
                    if (fired) intent_ = "shoot a crate";
                    return hands;
                }
                if (std::fabs(angleDelta(player->rotation, want)) < 4.0f) {
                    intent_ = "shoot a crate";
                    tap(hands, kFireKey, lastFire_, 0.15, now);
                } else {
                    intent_ = "aim at a crate";
                    hands.move = aimStick(want);
                }
                return hands;
            }
        intent_ = "wander";
        if (now >= unstickUntil_) {
            float a = std::uniform_real_distribution<float>(0.0f, 2.0f * kPi)(rng_);
            unstickDir_ = {std::cos(a), std::sin(a)};
            unstickUntil_ = now + 1.0;
        }
        hands.move = unstickDir_;
        return hands;
    }
    // A goal that comes no nearer (a zombie stuck where no way leads) is left for a while.
    const float way = pathDistance(grid, *goal, p);
    if (goal->id != chaseId_) {
        chaseId_ = goal->id;
        chaseBest_ = way;
        chaseSince_ = now;
    } else if (way < chaseBest_ - 1.0f) {
        chaseBest_ = way;
        chaseSince_ = now;
    } else if (now - chaseSince_ > 10.0) {
        givenUp_[goal->id] = now + 40.0;
        chaseId_ = 0;
    }
    // A door opens at a touch: once there, it is no longer a goal.
    if (goal->solid && goal->tag != "enemy" && Vec2::distance(goal->position, p) < goal->radius + 0.9f) {
        auto [it, fresh] = doorReached_.emplace(goal->id, now);
        if (!fresh && now - it->second > 1.0) doorsTried_.insert(goal->id);
    }
    intent_ = "go to " + goal->name;
    Vec2 dir = steer(view, grid, p, *goal);

    // Walking into a wall: try another way for a moment.
    if (now < unstickUntil_) {
        dir = unstickDir_;
    } else if (Vec2::distance(p, stuckFrom_) > 0.3f) {
        stuckFrom_ = p;
        stuckSince_ = now;
    } else if (now - stuckSince_ > 0.8) {
        float a = std::uniform_real_distribution<float>(0.0f, 2.0f * kPi)(rng_);
        unstickDir_ = {std::cos(a), std::sin(a)};
        unstickUntil_ = now + 0.5;
        stuckSince_ = now + 0.5;
        path_.clear();
    }
    hands.move = dir;
    // The pointer goes ahead of the walk, so the survivor faces the way it goes.
    if (plan_.bot == Bot::Mouse && view.hasCamera && dir.length() > 0.1f) {
        clickAt_ = view.toScreen(p + dir.normalized() * 3.0f);
        hands.pointer = clickAt_;
    }
    return hands;
}

// --- a person's limits --------------------------------------------------------------------

SceneView AutoPlayer::perceive(const SceneView& view, const engine::NavGrid& grid) {
    SceneView out = view;
    out.objects.clear();
    std::set<uint64_t> shownNow;
    for (auto& o : view.objects) {
        if (!view.onScreen(o.position)) continue;
        out.objects.push_back(o);
        shownNow.insert(o.id);
        // What stays put or matters later is remembered; bullets and the survivor's own parts are not.
        if (o.radius > 0.0f && o.tag != "bullet" && o.tag != "Player") remembered_[o.id] = o;
    }
    for (auto it = remembered_.begin(); it != remembered_.end();) {
        if (shownNow.count(it->first)) {
            ++it;
        } else if (view.onScreen(it->second.position, 0.5f)) {
            it = remembered_.erase(it);  // where it was is on screen, and it is not there
        } else {
            out.objects.push_back(it->second);
            ++it;
        }
    }
    if (!grid.empty() && view.hasCamera) {
        if (seen_.size() != static_cast<size_t>(grid.cellCount())) seen_.assign(grid.cellCount(), 0);
        const int w = grid.width(), h = grid.height();
        const int a = grid.cellAt(view.viewMin), b = grid.cellAt(view.viewMax);
        for (int y = std::max(0, a / w); y <= std::min(h - 1, b / w); ++y)
            for (int x = std::max(0, a % w); x <= std::min(w - 1, b % w); ++x) seen_[y * w + x] = 1;
    }
    return out;
}

const ObjectView* AutoPlayer::explore(const engine::NavGrid& grid, double now) {
    if (grid.empty() || seen_.size() != static_cast<size_t>(grid.cellCount()) || fieldCells_ != grid.cellCount())
        return nullptr;
    constexpr uint64_t kUnseen = uint64_t{1} << 62;
    int best = -1;
    for (int c = 0; c < grid.cellCount(); ++c) {
        if (seen_[c] || grid.blocked(c) || !std::isfinite(field_.cost(c))) continue;
        if (best >= 0 && field_.cost(c) >= field_.cost(best)) continue;
        if (auto it = givenUp_.find(kUnseen + c); it != givenUp_.end() && it->second > now) continue;
        best = c;
    }
    if (best < 0) return nullptr;
    frontier_ = ObjectView{};
    frontier_.id = kUnseen + static_cast<uint64_t>(best);
    frontier_.name = "unseen ground";
    frontier_.position = grid.cellCenter(best);
    return &frontier_;
}

float AutoPlayer::aimError(uint64_t target, double now) {
    if (target != aimErrorFor_ || now >= aimErrorUntil_) {
        aimError_ = std::uniform_real_distribution<float>(-kAimError, kAimError)(rng_);
        aimErrorFor_ = target;
        aimErrorUntil_ = now + 0.8;
    }
    return aimError_;
}

float AutoPlayer::keysFacing(float degrees, float& off) const {
    float best = 0.0f;
    off = 1e9f;
    for (int k = 0; k < 8; ++k) {
        if (diagonalsOnly_ && k % 2 == 0) continue;
        const float f = 45.0f * static_cast<float>(k);
        const float o = std::fabs(angleDelta(f, degrees));
        if (o < off) {
            off = o;
            best = f;
        }
    }
    return best;
}

void AutoPlayer::keysShoot(const SceneView& view, const engine::NavGrid& grid, const ObjectView& player,
                           const ObjectView& target, float want, float tolerance, Hands& hands, bool& fired) {
    const double now = view.gameTime;
    const float error = aimError(target.id, now);
    const float aim = want + error;
    auto straight = [](float f) { return std::fmod(f, 90.0f) == 0.0f; };
    // The last turn, once the view shows what it did: does one key alone turn the survivor?
    if (!turnJudged_ && turnFrames_ == 0 && now >= turnAt_ + kReaction + 0.1) {
        turnJudged_ = true;
        // Judged on a fresh view only: later, anything may have turned it since.
        if (now > turnAt_ + kReaction + 0.4) return keysShoot(view, grid, player, target, want, tolerance, hands, fired);
        if (straight(turnTo_) && !straightTurns_) {
            if (std::fabs(angleDelta(player.rotation, turnTo_)) < 1.0f)
                straightTurns_ = true;
            else if (++straightFails_ >= 3)
                diagonalsOnly_ = true;
        }
    }
    auto nearestFacing = [&](float degrees, float& off) { return keysFacing(degrees, off); };
    // Once the keys have rested a while the screen shows the facing (a boss's shove spins it).
    if (facingBelief_ < 0.0f || now - facingSince_ > kReaction + 0.1) facingBelief_ = player.rotation;
    float off = 0.0f;
    const float facing = nearestFacing(aim, off);
    if (off <= tolerance) {
        if (std::fabs(angleDelta(facingBelief_, facing)) < 1.0f && turnFrames_ == 0) {
            intent_ = "shoot";
            const double before = lastFire_;
            tap(hands, kFireKey, lastFire_, 0.12, now);
            fired = lastFire_ != before;
            return;
        }
        intent_ = "turn";
        // A turn is a short press of the direction. One that should turn the survivor is
        // known to; one that may not is watched before pressing again.
        const bool known = std::fmod(facing, 90.0f) != 0.0f || straightTurns_;
        if (turnFrames_ == 0 && (known || now >= turnAt_ + kReaction + 0.1)) {
            turnAt_ = now;
            turnTo_ = facing;
            turnFrames_ = 2;
            turnJudged_ = false;
        }
        if (turnFrames_ > 0) {
            hands.move = Vec2::fromAngle(turnTo_);
            --turnFrames_;
        }
        return;
    }
    // No direction the keys give points at it: step to where one does, keeping clear of it.
    intent_ = "line up";
    Vec2 bestDir{};
    float bestErr = 1e9f;
    for (int k = 0; k < 8; ++k) {
        const Vec2 dir = Vec2::fromAngle(45.0f * static_cast<float>(k));
        const Vec2 q = player.position + dir * 0.6f;
        if (!grid.empty() && !grid.lineClear(player.position, q)) continue;
        float err = 0.0f;
        nearestFacing(bearing(q, target.position) + error, err);
        // Sideways and away beats sideways and nearer: the keys cannot shoot while backing off.
        const float nearer = Vec2::distance(player.position, target.position) - Vec2::distance(q, target.position);
        err += 8.0f * nearer;
        if (Vec2::distance(q, target.position) < kTooClose + target.radius) err += 90.0f;
        if (err < bestErr) {
            bestErr = err;
            bestDir = dir;
        }
    }
    hands.move = bestDir;
}

void AutoPlayer::mouseShoot(const SceneView& view, const ObjectView& player, const ObjectView& target, float want,
                            Hands& hands, bool& fired) {
    const double now = view.gameTime;
    const float aim = want + aimError(target.id, now);
    const Vec2 dir = Vec2::fromAngle(aim);
    // On the target, or nearer along the same line where a button of the HUD lies there.
    auto overButton = [&](Vec2 at) {
        for (auto& b : view.buttons)
            if (b.reachable && b.screen.contains(at)) return true;
        return false;
    };
    float reach = std::max(Vec2::distance(player.position, target.position), 1.0f);
    Vec2 at = view.toScreen(player.position + dir * reach);
    while (reach > 1.0f && overButton(at)) {
        reach *= 0.7f;
        at = view.toScreen(player.position + dir * reach);
    }
    clickAt_ = at;
    hands.pointer = at;
    intent_ = "aim";
    if (target.id != pointedAt_) {
        pointedAt_ = target.id;
        pointedSince_ = now;
    }
    // The pointer settles on the target before the click.
    if (now - pointedSince_ < 0.15 || now - lastFire_ < 0.12) return;
    intent_ = "shoot";
    hands.pointerDown = true;
    shotDown_ = true;
    lastFire_ = now;
    fired = true;
}

}  // namespace autoplay
