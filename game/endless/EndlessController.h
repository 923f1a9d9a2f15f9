#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledObjectBuilder.h"
#include "game/endless/EndlessBest.h"
#include "game/endless/EndlessWaves.h"

class EndlessResults;

// The endless night on one map: waves of zombies from the map's spawn points, each after a
// short breather announced "WAVE n" on the notification line, until the survivor's one life
// ends. A zombie never appears where the camera shows it: a spawn point in view (or close to
// its edge) waits for the next spawn. The crates the map places are built again in every
// breather. The best score, waves and kills on the map are raised in the store as soon as a
// run passes them, and once more when the run ends.
//
// The object is named "EndlessController"; the objective label shows the wave.
class EndlessController final : public engine::Component {
public:
    std::vector<engine::Vec2> spawnPoints;   // world positions; required (at least one)
    std::string mapId;                       // names the best-score keys (EndlessBest)
    engine::ObjectRef txtQuest;              // the objective label; optional
    engine::ComponentRef<EndlessResults> results;  // shown when the run ends; optional
    // The map's crates, built again when broken: the map holding only them, and the classes.
    engine::TiledMap crates;
    const engine::TiledClassRegistry* registry = nullptr;
    std::map<int, engine::ObjectRef> builtCrates;
    // Makes the boss's health bar (an object holding a Slider) in the HUD.
    std::function<engine::GameObject&(engine::Scene&)> bossBar;
    double breather = 4.0;          // seconds of game time between two waves (and before the first)
    float viewMargin = 1.5f;        // world units outside the view a spawn must also keep clear of
    int maxAlive = 60;              // spawning waits while this many enemies of the run live

    // An enemy of the wave that has stayed within `stuckRadius` of one spot for
    // `stuckSeconds` (out of view; three times as long in view), farther than `nearSurvivor`
    // from the survivor, is wedged somewhere: it is moved to a spawn point out of view from
    // which it can walk to the survivor, so that no wave waits for it for ever.
    float stuckRadius = 1.5f;
    double stuckSeconds = 15.0;
    float nearSurvivor = 4.0f;
    // Without any spawn point out of view that leads an enemy to the survivor for this long,
    // one out of view that does not is taken.
    double patience = 10.0;

    void onLoad() override;
    void onStart() override;
    void onFrame() override;

    // The survivor is dead: no more spawns, the best raised, the results shown. Once.
    void runOver();

    int wave() const { return wave_; }                    // 0 before the first
    int wavesCompleted() const { return completed_; }
    int alive() const;                                     // enemies of the run still living
    bool fighting() const { return fighting_; }
    bool over() const { return over_; }
    double runSeconds() const;
    EndlessBest figures() const;                           // this run so far

    // A point is in view when it lies within the camera's view grown by `margin`.
    static bool inView(const engine::CameraView& view, engine::Vec2 point, float margin);

private:
    engine::Sequence _breather(int next);
    engine::Sequence _bringOut(engine::ObjectRef boss);
    void startWave(int number);
    void spawnOne();
    bool spawnBoss();
    void refillCrates();
    void setLabel(const std::string& text);
    // A spawn point out of view from which an enemy keeping `clearance` from walls (0: a
    // zombie's) can walk to the survivor, drawn at random; after `patience` without one, any
    // point out of view. False when none is to be had.
    bool pickSpawn(engine::Vec2& out, float clearance);
    void moveTheStuck(double now);

    int wave_ = 0;
    int completed_ = 0;
    bool fighting_ = false;
    bool over_ = false;
    bool bossWaiting_ = false;
    std::vector<int> queue_;  // healths still to spawn in this wave
    struct Enemy {
        engine::ObjectRef ref;
        engine::Vec2 spot;   // where it has stayed close to since `since`
        double since = 0.0;
    };
    std::vector<Enemy> enemies_;
    double noSpawnSince_ = -1.0;  // since when no point out of view has led to the survivor
    int32_t bestBefore_ = 0;  // the map's best score when the run began
    double nextSpawnAt_ = 0.0;
    double startedAt_ = 0.0;
    double endedAt_ = -1.0;
    EndlessBest written_;
};
