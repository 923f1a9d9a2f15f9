/*
 * Parses goal rules written as text, keeps them sorted, and works out what to point at now.
 * target() asks currentGoal() for the first rule not yet done, then returns either that goal's
 * object or the nearest awake zombie. Nothing is remembered about progress: done() is worked out
 * afresh from the scene objects and the kill count in KEY.
 */
#include "game/missions/MissionGoals.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/ZombieController.h"
#include "game/missions/Gate.h"
#include "game/state/KEY.h"

const char* GoalRule::kForms =
    "\"N until taken\", \"N until open\", \"N until killed\", \"N until K kills\" or \"N after K kills\" "
    "(N its order from 1, K a count)";

namespace {

// A whole number of at least `least`, written plainly.
bool wholeNumber(const std::string& word, int least, int& out) {
    // Six digits at most keep the value within an int, so atoi cannot overflow; signs and decimals
    // fail the digit test below.
    if (word.empty() || word.size() > 6) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    out = std::atoi(word.c_str());
    return out >= least;
}

// Gone, or can no longer be touched (a pickup that vanished but lingers a moment).
bool takenAway(const engine::GameObject* o) {
    if (!o) return true;
    bool anyCollider = false, anyEnabled = false;
    o->forEachComponent<engine::Collider>([&](engine::Collider& c) {
        anyCollider = true;
        anyEnabled = anyEnabled || c.enabled();
    });
    // An object without a collider counts as still there until it is destroyed.
    return anyCollider && !anyEnabled;
}

}  // namespace

std::optional<GoalRule> GoalRule::parse(const std::string& text, std::string& why) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    GoalRule r;
    r.text = text;
    // Filled in before any check, so each early return below already carries the message; success
    // clears it.
    why = "\"" + text + "\" is not a goal; write " + std::string(kForms);
    if (w.size() < 3 || !wholeNumber(w[0], 1, r.order)) return std::nullopt;
    if (w[1] == "until" && w.size() == 3) {
        if (w[2] == "taken") r.ends = Ends::Taken;
        else if (w[2] == "open") r.ends = Ends::Open;
        else if (w[2] == "killed") r.ends = Ends::Killed;
        else return std::nullopt;
    } else if ((w[1] == "until" || w[1] == "after") && w.size() == 4 && w[3] == "kills") {
        if (!wholeNumber(w[2], 1, r.kills)) return std::nullopt;
        // "3 after 20 kills" gives order 3, kills 20 and Never: the count delays the goal and does
        // not end it.
        r.ends = w[1] == "until" ? Ends::Kills : Ends::Never;
    } else {
        return std::nullopt;
    }
    why.clear();
    return r;
}

void MissionGoals::add(GoalRule rule, engine::ObjectRef object, engine::Vec2 size) {
    // upper_bound lands after equal orders: adding another 2 to 1, 2, 3 places it just before the
    // 3.
    auto at = std::upper_bound(goals_.begin(), goals_.end(), rule.order,
                               [](int order, const Goal& g) { return order < g.rule.order; });
    goals_.insert(at, Goal{std::move(rule), std::move(object), size});
}

bool MissionGoals::done(const Goal& g) {
    const engine::GameObject* o = g.object.get();
    switch (g.rule.ends) {
        case GoalRule::Ends::Taken:
        case GoalRule::Ends::Killed: return takenAway(o);
        case GoalRule::Ends::Open: {
            if (!o) return true;
            // The Gate component may sit on a child, as the map builder puts it on the door below
            // the root. An object with no Gate stays undone while it exists.
            const Gate* gate = o->getComponentInChildren<Gate>();
            return gate && gate->opened();
        }
        case GoalRule::Ends::Kills: return KEY::enemyKilledInCurrentMission >= g.rule.kills;
        // Such a goal stays current once reached, so goals sorted after it never get their turn.
        case GoalRule::Ends::Never: return false;
    }
    return false;
}

const MissionGoals::Goal* MissionGoals::currentGoal() const {
    for (const Goal& g : goals_)
        if (!done(g)) return &g;
    return nullptr;
}

std::optional<GoalTarget> MissionGoals::nearestAwakeZombie(engine::Vec2 from) const {
    std::optional<GoalTarget> best;
    float bestDistance = 0.0f;
    scene().findAllWithTag("enemy", enemies_);
    for (engine::GameObject* e : enemies_) {
        const auto* zombie = e->getComponent<ZombieController>();
        // A started zombie keeps its agent (its object's first) at hand.
        const auto* agent = zombie && zombie->agent ? zombie->agent : e->getComponent<engine::NavAgent>();
        // An enabled agent means chasing; a zombie that is attacking counts as awake even with its
        // agent off.
        const bool awake = (agent && agent->enabled()) || (zombie && zombie->isAttack);
        if (!awake || (zombie && zombie->isDead)) continue;
        // Squared distances order the same way as real ones and save the square root.
        const float d = (e->position() - from).lengthSquared();
        if (!best || d < bestDistance) {
            best = GoalTarget{engine::ObjectRef(e), e->position(), {}, true};
            bestDistance = d;
        }
    }
    return best;
}

std::optional<GoalTarget> MissionGoals::target() const {
    const Goal* g = currentGoal();
    if (!g) return std::nullopt;
    engine::GameObject* o = g->object.get();
    // Tested before any zombie is considered, so a hidden goal gives no target even while kills
    // are still owed.
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const engine::GameObject* survivor = scene().findWithTag("Player");
    // With no survivor found, distances are measured from the goal itself.
    const engine::Vec2 from = survivor ? survivor->position() : o->position();
    if (g->rule.ends == GoalRule::Ends::Never && KEY::enemyKilledInCurrentMission < g->rule.kills)
        return nearestAwakeZombie(from);
    if (g->rule.ends == GoalRule::Ends::Kills && g->size.x > 0.0f) {
        const engine::Vec2 d = from - o->position();
        // The position is the zone's centre, so half the size is allowed each way: in a 10 by 6
        // zone an offset of (4, 3) is inside and gets a zombie, while (6, 0) is outside and gets
        // the zone.
        if (std::abs(d.x) <= g->size.x * 0.5f && std::abs(d.y) <= g->size.y * 0.5f) return nearestAwakeZombie(from);
    }
    return GoalTarget{g->object, o->position(), g->size, false};
}
