#pragma once

// Wall-clock allowances for tests that must stay short on any machine yet check enough.
//
// A test that repeats something (kills, fuzzed inputs, random frames) runs rounds for a
// while, keeps going past that until it has done the least that makes it meaningful, and
// gives up at a hard limit so a machine many times slower than ours still ends the test:
//
//     Rounds rounds(2.0, 1000);             // ~2 s, at least 1000 rounds
//     while (rounds.more()) { ...; rounds.done(); }
//     EXPECT_TRUE(rounds.enough()) << rounds.summary();
//
// Waits on another process use within(): a limit far past what they ever take, only there
// so a hang fails instead of stalling the suite.
//
// Sanitizer builds run several times slower, so the limits grow with them; the time a test
// means to spend does not (a slower build does fewer rounds, never fewer than it must).

#include <chrono>
#include <cstdio>
#include <string>

namespace testtime {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kSlowdown = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr double kSlowdown = 4.0;
#else
inline constexpr double kSlowdown = 1.0;
#endif
#else
inline constexpr double kSlowdown = 1.0;
#endif

using Clock = std::chrono::steady_clock;

// `seconds` of a normal build, in this build's time.
inline Clock::duration scaled(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * kSlowdown));
}

// A point `seconds` (scaled) from now, for waits that must not hang.
inline Clock::time_point within(double seconds) { return Clock::now() + scaled(seconds); }

// Milliseconds left until `deadline`, for poll(): never negative.
inline int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

class Rounds {
public:
    // About `seconds` of rounds, at most `atMost`, and past the time until `atLeast` are
    // done, but never past `hardSeconds` (scaled; by default ten times `seconds`).
    Rounds(double seconds, int atLeast, int atMost = 1 << 30, double hardSeconds = 0)
        : start_(Clock::now()),
          soft_(start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
          hard_(start_ + scaled(hardSeconds > 0 ? hardSeconds : 10 * seconds)),
          atLeast_(atLeast),
          atMost_(atMost) {}

    bool more() const {
        if (count_ >= atMost_) return false;
        const auto now = Clock::now();
        if (now >= hard_) return false;
        return count_ < atLeast_ || now < soft_;
    }
    void done() { ++count_; }

    int count() const { return count_; }
    bool enough() const { return count_ >= atLeast_; }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    // "120 kills in 31.0 s (at least 50 wanted, limit 480 s)", for `what` = "kills".
    std::string summary(const char* what = "rounds") const {
        char text[160];
        std::snprintf(text, sizeof text, "%d %s in %.1f s (at least %d wanted, limit %.0f s)", count_, what,
                      seconds(), atLeast_, std::chrono::duration<double>(hard_ - start_).count());
        return text;
    }

private:
    Clock::time_point start_, soft_, hard_;
    int atLeast_, atMost_;
    int count_ = 0;
};

}  // namespace testtime
