#pragma once

#include <cstdint>

namespace engine {
class PrefStore;
class Scene;
}  // namespace engine

// Experience and level: the one rule every kill follows, whoever made it.
class Progress {
public:
    Progress() = delete;

    // The experience a level-up needs: level × 100, in 64 bits so a stored level near the
    // 32-bit top neither wraps round nor levels up at once.
    static int64_t levelUpExp();

    // A kill worth `experience`: counted for the mission, added to KEY::exp, and at the
    // threshold the survivor in `scene` levels up (a scene without one gathers experience
    // until it has one).
    static void awardKill(engine::Scene& scene, int experience);

    // One level more, with the health and speed it derives; the level is stored at once and
    // the experience starts again from 0.
    static void levelUp(engine::PrefStore& prefs);
};
