#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/ObjectRef.h"

#include "engine/core/Coroutine.h"

namespace engine {

class SequenceRunner;

// A timed sequence: a coroutine that waits in game time, real time or frames.
//
//   Sequence Door::open() { co_await wait(2.0f); ... }
//   startSequence(open());
//
// A Sequence does nothing until a component starts it; from then on the component owns it.
// It runs at once up to its first wait, and ends when it returns, when it is stopped by its
// handle, when its component's object is destroyed or deactivated, or when its scene unloads.
// `co_await endWith(a, b)` ties it to further objects as well: it ends, never to run
// again, once any of them is destroyed (at once, if one already is).
class Sequence {
public:
    enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame };

    struct promise_type {
        // User-declared so that GCC 12 never treats the promise as an aggregate built from
        // the coroutine's arguments.
        promise_type() noexcept {}

        Sequence get_return_object() noexcept {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        SequenceRunner* runner = nullptr;
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0.0;      // game or real time at which the wait is over
        int64_t waitFrame = 0;       // frame in which a next-frame wait was asked
        std::vector<ObjectRef> ties; // further objects whose destruction ends it
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the runner.
    Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

// Identifies a started sequence; stopping one that already ended does nothing.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    Sequence::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace detail {
struct TieAwaiter {
    std::vector<ObjectRef> objects;
    bool await_ready() const noexcept { return false; }
    // Resumes at once unless a tied object is gone already.
    bool await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Ties the sequence to further objects (GameObject& or ObjectRef): it ends once any of them is
// destroyed. Variadic, not a braced list: GCC 12 cannot keep a list's array in a coroutine.
template <class... Objects>
detail::TieAwaiter endWith(Objects&&... objects) {
    detail::TieAwaiter a;
    (a.objects.emplace_back(std::forward<Objects>(objects)), ...);
    return a;
}

// Waits `seconds` of game time (halted while the time scale is 0). Even a wait of 0 lasts
// until the next frame.
inline detail::WaitAwaiter wait(double seconds) {
    return {Sequence::WaitKind::GameTime, seconds};
}
// Waits `seconds` of real time, which runs at any time scale.
inline detail::WaitAwaiter waitRealtime(double seconds) {
    return {Sequence::WaitKind::RealTime, seconds};
}
// Waits until the next frame's resume point.
inline detail::WaitAwaiter nextFrame() { return {Sequence::WaitKind::NextFrame, 0.0}; }

}  // namespace engine
