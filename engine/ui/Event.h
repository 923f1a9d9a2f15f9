#pragma once

#include <functional>
#include <vector>

namespace engine::ui {

// A list of listeners called in the order added: what a button's click or a slider's value
// change is bound to. Listeners may add or remove listeners while being called; the change
// applies from the next invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void remove(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine::ui
