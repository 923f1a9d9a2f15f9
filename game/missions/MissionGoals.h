#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"

// Where the survivor should go next, read from the map rather than written per mission: any
// map object may carry the string property "goal", its order among the goals and when it
// stops being the goal:
//
//   "1 until taken"     a thing to pick up: the goal until it is gone or can no longer be touched
//   "2 until open"      a gate: until it opens
//   "2 until killed"    an enemy: until it dies (while hidden it is not pointed at)
//   "1 until 70 kills"  a zone to fight in: until that many kills; inside it, the zombies
//   "3 after 20 kills"  the way out: the zombies until that many kills, then this
//
// The goal is the first by order that is not done. Where it asks for kills, the nearest
// zombie that is awake (chasing) stands in for it, or nothing when none is.
struct GoalRule {
    enum class Ends { Taken, Open, Killed, Kills, Never };

    int order = 0;
    Ends ends = Ends::Never;
    int kills = 0;            // Kills: the count that ends it; Never: the count before which it waits
    std::string text;         // as the map wrote it

    // nullopt with `why` when `text` is not of the form above.
    static std::optional<GoalRule> parse(const std::string& text, std::string& why);
    // The forms, for messages.
    static const char* kForms;
};

// What the arrow and the minimap point at this frame.
struct GoalTarget {
    engine::ObjectRef object;  // the goal's object, or the zombie standing in for it
    engine::Vec2 position;     // world
    engine::Vec2 size;         // world size of a zone; zero for a thing
    bool zombie = false;       // a zombie standing in for a goal that asks for kills
};

// The goals of the mission scene, on one object of their own; the level loader adds one per
// map object carrying "goal".
class MissionGoals final : public engine::Component {
public:
    struct Goal {
        GoalRule rule;
        engine::ObjectRef object;
        engine::Vec2 size;  // the map object's world size (a zone's extent)
    };

    // Kept sorted by order; equal orders keep the map's order.
    void add(GoalRule rule, engine::ObjectRef object, engine::Vec2 size);
    const std::vector<Goal>& goals() const { return goals_; }

    // The first goal by order that is not done; nullptr when every one is.
    const Goal* currentGoal() const;
    // What to point at now; nullopt for nothing (no goal left, a hidden one, no zombie awake).
    std::optional<GoalTarget> target() const;

    // Done by its own rule (kills counted in KEY).
    static bool done(const Goal& goal);
    // The awake zombie (tag "enemy", its agent chasing or it at the survivor) nearest `from`.
    std::optional<GoalTarget> nearestAwakeZombie(engine::Vec2 from) const;

private:
    std::vector<Goal> goals_;
    mutable std::vector<engine::GameObject*> enemies_;  // nearestAwakeZombie's, reused
};
