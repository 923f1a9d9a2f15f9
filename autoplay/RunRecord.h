#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace autoplay {

// What one stay in a scene came to, as the game's own bookkeeping shows it.
struct SceneVisit {
    int scene = -1;
    double gameSeconds = 0.0;  // game time spent in the scene
    // Mission scenes only (3 to 6, and a map of the player's own):
    int mission = 0;           // KEY.currentMission
    int kills = 0;             // KEY.enemyKilledInCurrentMission when it ended
    int deaths = 0;            // the survivor's health reaching 0
    int reborns = 0;           // health coming back after a death
    int hurts = 0;             // KEY.hurtCount when it ended
    int coins = 0;             // KEY.coinEarnInCurrentMisson when it ended
    int stars = 0;             // KEY.star, when the mission was completed
    bool finished = false;     // KEY.isMissionComplete when it ended
    // The shop (scene 2) only: what the player held on coming in and on leaving.
    struct Holdings {
        int coin = 0, bombs = 0, ammoShotgun = 0, ammoRifle = 0;
        bool shotgun = false, rifle = false;
    };
    Holdings in, out;
};

// Watches a run from the side and keeps the scenes it went through in order, with the
// figures of each mission. It only reads the game: the same input gives the same record,
// whoever (a person, the autoplayer or a replay) made the input.
//
// Constructing it adds it as a system of the engine; it must die before the engine.
class RunRecord final : public engine::EngineSystem {
public:
    explicit RunRecord(engine::Engine& engine);
    ~RunRecord() override;
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // Every visit so far, the current one last (with its figures up to now).
    std::vector<SceneVisit> visits() const;
    // The game end (scene 10) was reached this many times.
    int gameEnds() const;

    // The record as a JSON object, for the run's report; `indent` starts each inner line.
    std::string toJson(const std::string& indent) const;

    void sceneLoaded(engine::Scene& scene) override;
    void sceneUnloading(engine::Scene& scene) override;
    void lateFrame() override;

private:
    void sample(SceneVisit& visit) const;

    engine::Engine& engine_;
    std::vector<SceneVisit> visits_;
    double enteredAt_ = 0.0;
    bool open_ = false;
    int lastHp_ = 0;
    bool hpSeen_ = false;
};

}  // namespace autoplay
