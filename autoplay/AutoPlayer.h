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
    // The "Horizontal" and "Vertical" values wanted, −1 to 1, up positive; the Keys and Mouse
    // bots press the arrow keys of the nearest of the eight directions instead.
    engine::Vec2 move{};
    std::vector<engine::KeyCode> keys;   // held this frame (a tap is one frame held)
    bool pointerDown = false;            // the mouse button, or one finger on a handheld
    engine::Vec2 pointer{};              // output pixels

    bool operator==(const Hands&) const = default;
};

// How the bot holds the game. Stick: an analogue stick for walking and turning, reading the
// whole scene at once. Keys and Mouse play as a person at a desktop would: the eight
// directions of the arrow keys and the fire key, or those keys to walk and the pointer to aim
// and fire; both see the scene a quarter of a second late, aim a few degrees off and know
// only what has been on screen.
enum class Bot { Stick, Keys, Mouse };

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
    Bot bot = Bot::Stick;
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
    // How long a bot with a person's limits takes to see what happens, in seconds.
    static constexpr double kReaction = 0.25;
    // The most its aim is off, in degrees either way.
    static constexpr float kAimError = 3.0f;
    // How long it reads a dialog before it answers, in real seconds.
    static constexpr double kDialogPause = 0.4;
    // The keys of the nearest of the eight directions to `move` (none for no move).
    static std::vector<engine::KeyCode> directionKeys(engine::Vec2 move);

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

    // The bots with a person's limits: what they know of the scene (what is on screen and
    // what they remember having seen), how they aim with keys or the pointer, and where they
    // go to see more of the map.
    bool limited() const { return plan_.bot != Bot::Stick; }
    SceneView perceive(const SceneView& view, const engine::NavGrid& grid);
    float aimError(uint64_t target, double now);
    void keysShoot(const SceneView& view, const engine::NavGrid& grid, const ObjectView& player,
                   const ObjectView& target, float want, float tolerance, Hands& hands, bool& fired);
    // The facing of the keys nearest `degrees`, and how far off it is.
    float keysFacing(float degrees, float& off) const;
    void mouseShoot(const SceneView& view, const ObjectView& player, const ObjectView& target, float want,
                    Hands& hands, bool& fired);
    const ObjectView* explore(const engine::NavGrid& grid, double now);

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
    double dialogSince_ = 0.0;  // real time the open dialog was first seen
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

    // What a bot with a person's limits has seen: objects by id (where they were last seen)
    // and the cells of the map that have been on screen.
    std::map<uint64_t, ObjectView> remembered_;
    std::vector<char> seen_;
    ObjectView frontier_;
    float aimError_ = 0.0f;
    uint64_t aimErrorFor_ = 0;
    double aimErrorUntil_ = 0.0;
    // Keys: a turn is a short press of a direction, judged once the view shows it; the facing
    // the keys gave since is known without looking. A survivor
    // that does not turn along one axis alone leaves the bot the four diagonals.
    double turnAt_ = -10.0;
    float turnTo_ = 0.0f;
    int turnFrames_ = 0;
    bool turnJudged_ = true;
    int straightFails_ = 0;
    bool straightTurns_ = false;
    bool diagonalsOnly_ = false;
    float facingBelief_ = -1.0f;  // degrees, or −1: not known
    std::vector<engine::KeyCode> heldAlone_;  // one movement key held since heldAloneSince_
    double heldAloneSince_ = 0.0;
    double facingSince_ = -10.0;
    // Mouse: the target under the pointer and since when; a shot is a click, down then up.
    uint64_t pointedAt_ = 0;
    double pointedSince_ = 0.0;
    bool shotDown_ = false;
};

}  // namespace autoplay
