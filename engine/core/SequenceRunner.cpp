#include "engine/core/SequenceRunner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = Time::kTimerSlack;

// A tied object is destroyed once its destruction hooks have run, before it is freed.
bool tieBroken(const Sequence::promise_type& p) {
    for (const ObjectRef& r : p.ties)
        if (GameObject* o = r.get(); !o || o->isDestroyed()) return true;
    return false;
}
}  // namespace

bool detail::TieAwaiter::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    for (ObjectRef& r : objects) p.ties.push_back(std::move(r));
    if (!tieBroken(p)) return false;
    p.waitKind = Sequence::WaitKind::None;  // never resumed: the runner ends it
    return true;
}

void detail::WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = p.runner->time();
    p.waitKind = kind;
    switch (kind) {
        case Sequence::WaitKind::GameTime: p.waitUntil = t.time() + seconds; break;
        case Sequence::WaitKind::RealTime: p.waitUntil = t.realtime() + seconds; break;
        default: p.waitUntil = 0.0; break;
    }
    p.waitFrame = t.frameCount();
}

SequenceRunner::~SequenceRunner() {
    for (auto& e : entries_) e.handle.destroy();
}

SequenceHandle SequenceRunner::start(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    uint64_t id = nextId_++;
    h.promise().runner = this;
    entries_.push_back(Entry{id, &owner, h});
    resume(id);
    return findEntry(id) ? SequenceHandle{id} : SequenceHandle{};
}

void SequenceRunner::stop(SequenceHandle handle) {
    Entry* e = findEntry(handle.id);
    if (!e) return;
    if (e->running) {
        // It is somewhere up the call stack; it is destroyed when it next suspends.
        e->stopped = true;
        return;
    }
    e->handle.destroy();
    erase(handle.id);
}

bool SequenceRunner::running(SequenceHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id == handle.id && !e.stopped && !tieBroken(e.handle.promise());
    });
}

void SequenceRunner::resume(uint64_t id) {
    Entry* e = findEntry(id);
    e->running = true;
    e->lastResumedFrame = time_.frameCount();
    Sequence::Handle h = e->handle;
    h.promise().waitKind = Sequence::WaitKind::None;
    h.resume();
    // The vector may have grown while the sequence ran; look the entry up again.
    e = findEntry(id);
    e->running = false;
    if (h.done() || e->stopped || tieBroken(h.promise())) {
        h.destroy();
        erase(id);
    }
}

void SequenceRunner::resumeDue() {
    // Sequences tied to an object destroyed since their last wait end without running on.
    std::vector<uint64_t> broken;
    for (auto& e : entries_)
        if (!e.running && !e.handle.promise().ties.empty() && tieBroken(e.handle.promise())) broken.push_back(e.id);
    for (uint64_t id : broken) stop(SequenceHandle{id});
    const int64_t frame = time_.frameCount();
    auto pass = [&](auto due) {
        std::vector<uint64_t> ids;
        for (auto& e : entries_)
            if (!e.stopped && e.lastResumedFrame != frame && due(e.handle.promise())) ids.push_back(e.id);
        for (uint64_t id : ids) {
            Entry* e = findEntry(id);
            // An earlier resume in this pass may have stopped or finished it.
            if (e && !e->stopped && e->lastResumedFrame != frame && due(e->handle.promise())) resume(id);
        }
    };
    pass([&](const Sequence::promise_type& p) {
        return p.waitKind == Sequence::WaitKind::GameTime && time_.time() + kTimeEpsilon >= p.waitUntil;
    });
    pass([&](const Sequence::promise_type& p) {
        return p.waitKind == Sequence::WaitKind::RealTime && time_.realtime() + kTimeEpsilon >= p.waitUntil;
    });
    pass([&](const Sequence::promise_type& p) {
        return p.waitKind == Sequence::WaitKind::NextFrame && p.waitFrame < frame;
    });
}

SequenceRunner::Entry* SequenceRunner::findEntry(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void SequenceRunner::erase(uint64_t id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

}  // namespace engine
