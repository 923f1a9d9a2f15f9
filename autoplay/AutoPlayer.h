#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputFrame.h"
#include "engine/nav/NavGrid.h"
#include "autoplay/SceneView.h"

namespace autoplay {

// What the bot's hands do in one frame: the state of the controls it holds. The driver turns
// it into device calls, the same ones a keyboard, a gamepad and a mouse make.
struct Hands {
    engine::Vec2 move{};                 // the "Horizontal" and "Vertical" values wanted, −1 to 1, up positive
    std::vector<engine::KeyCode> keys;   // held this frame (a tap is one frame held)
    bool pointerDown = false;            // the mouse button, or one finger on a handheld
    engine::Vec2 pointer{};              // output pixels

    bool operator==(const Hands&) const = default;
};

// What the bot means to do in a run.
struct Plan {
    // 0: play to win. 1 to 4: in that mission, walk into the zombies until the third death
    // (two reborns, then game over), leave for the shop and stop.
    int dieInMission = 0;
    // Whole games to play; each one goes through missions 1 to 4 to the game end.
    int loops = 1;
    // After the first game end, the endless night: `loops` then counts its runs (each to the
    // survivor's death, on the next map of its choice in turn) instead of whole games. A run
    // started in the night itself plays it at once.
    bool endless = false;
};

// The autoplayer: from what is on screen it decides what to press. It keeps only its own
// memory (where it was heading, when it last fired); it never touches the game.
class AutoPlayer final {
public:
    AutoPlayer(Plan plan, uint64_t seed);

    Hands think(const SceneView& view, const engine::NavGrid& grid);

    // The bot has nothing left to do: every loop reached the game end, or the planned game
    // over is behind it.
    bool done() const { return done_; }
    // Games finished so far (the game end reached).
    int gamesFinished() const { return gamesFinished_; }
    // Endless runs ended so far (their results seen).
    int endlessRuns() const { return endlessRuns_; }
    // A short word on what it does now, for a person watching.
    const std::string& intent() const { return intent_; }

    // Stick values (−1 to 1 each) that turn the survivor toward `degrees` while moving it as
    // little as it can: the survivor turns only when both values are clear of zero.
    static engine::Vec2 aimStick(float degrees);
    // The smallest turn from `from` to `to`, −180 to 180 degrees.
    static float angleDelta(float from, float to);

private:
    struct Gun {
        bool seen = false;
        int magazine = 0;
        int reserve = 0;  // −1: unlimited
    };

    Hands menu(const SceneView& view);
    // What to press in the shop: what it can afford and wants most, then the mission.
    const ButtonView* shop(const SceneView& view);
    Hands mission(const SceneView& view, const engine::NavGrid& grid);
    bool dialog(const SceneView& view, Hands& hands);
    void readAmmo(const SceneView& view);
    bool wantGunChange() const;
    bool click(const SceneView& view, const ButtonView& button, Hands& hands);
    // The field of ways to the survivor, rebuilt as it moves; what it reaches is reachable.
    void updateField(const SceneView& view, const engine::NavGrid& grid, engine::Vec2 from);
    int reachCell(const engine::NavGrid& grid, const ObjectView& o) const;
    float pathDistance(const engine::NavGrid& grid, const ObjectView& o, engine::Vec2 from) const;
    engine::Vec2 steer(const SceneView& view, const engine::NavGrid& grid, engine::Vec2 from, const ObjectView& goal);
    static bool inSight(const engine::NavGrid& grid, engine::Vec2 from, engine::Vec2 to);
    engine::Vec2 evade(const engine::NavGrid& grid, engine::Vec2 from, const std::vector<const ObjectView*>& enemies);
    void tap(Hands& hands, engine::KeyCode key, double& last, double interval, double now);
    void sceneChanged(const SceneView& view);

    Plan plan_;
    std::mt19937 rng_;
    bool done_ = false;
    int gamesFinished_ = 0;
    int endlessRuns_ = 0;
    bool resultsSeen_ = false;  // the endless run's results are up
    std::string intent_;

    int scene_ = -1;
    double sceneStart_ = 0.0;
    int nextMission_ = 1;
    int missionPlayed_ = 0;   // the mission scene last entered, 1 to 4
    int deathsSeen_ = 0;      // death dialogs opened in this mission
    bool dialogOpen_ = false;
    bool gameOverSeen_ = false;

    // Pointer presses: down one frame, up the next, then a pause for the scene to answer.
    int clickPhase_ = 0;
    engine::Vec2 clickAt_{};
    double nextClick_ = 0.0;
    std::map<std::string, int> pressedInScene_;
    bool shopRefused_ = false;
    int shopBuys_ = 0;

    // Keys tapped last frame are let go this one.
    std::vector<engine::KeyCode> tappedLast_;
    double lastFire_ = -1.0, lastBomb_ = -10.0, lastGunChange_ = -1.0;

    // Guns by magazine size as the ammunition label shows them: 10 pistol, 3 shotgun, 1 rifle.
    std::map<int, Gun> guns_;
    int gunNow_ = 10;
    int gunChanges_ = 0;

    // Travel.
    uint64_t goalId_ = 0;
    std::vector<engine::Vec2> path_;
    double pathTime_ = -1.0;
    engine::FlowField field_;
    double fieldTime_ = -1.0;
    int fieldCells_ = -1;
    std::set<uint64_t> doorsTried_;
    std::map<uint64_t, double> givenUp_;  // goals left alone until then
    uint64_t chaseId_ = 0;
    uint64_t shootId_ = 0;
    double shootSince_ = 0.0;
    float chaseBest_ = 0.0f;
    double chaseSince_ = 0.0;
    std::map<uint64_t, double> doorReached_;
    engine::Vec2 stuckFrom_{};
    double stuckSince_ = 0.0;
    double unstickUntil_ = 0.0;
    engine::Vec2 unstickDir_{};
    double evadeUntil_ = 0.0;
    engine::Vec2 evadeDir_{};
};

}  // namespace autoplay
