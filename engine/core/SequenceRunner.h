#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Time;

// Keeps every running timed sequence and resumes those whose wait is over.
class SequenceRunner {
public:
    explicit SequenceRunner(const Time& time) : time_(time) {}
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Runs the sequence up to its first wait. Returns an empty handle if it ended at once.
    SequenceHandle start(Component& owner, Sequence sequence);
    void stop(SequenceHandle handle);
    bool running(SequenceHandle handle) const;
    size_t count() const { return entries_.size(); }

    // Resumes, in this order, sequences whose game-time wait is over, whose real-time wait
    // is over, and those waiting for the next frame. Each is resumed at most once a call.
    void resumeDue();

    const Time& time() const { return time_; }

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Sequence::Handle handle;
        bool running = false;   // inside resume() right now
        bool stopped = false;   // asked to stop while running
        int64_t lastResumedFrame = -1;
    };
    void resume(uint64_t id);
    Entry* findEntry(uint64_t id);
    void erase(uint64_t id);

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
