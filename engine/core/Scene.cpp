/*
 * Owns the scene's objects and drives their components through load, enable, start, disable and
 * destroy. Attached components wake at once unless hooks are deferred, then wait in pendingStart_
 * for startPending(). destroy() only queues; flushDestroyed() runs the final hooks, then drops the
 * dead from the hook lists and objects_. Survivors pass from unload() to the next scene's adopt().
 * Hooks may call back into the scene at almost any step, which is why flags are set before hooks
 * run and lists are walked by index or copied.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, int index) : engine_(&engine), index_(index) {}

Scene::~Scene() {
    // Objects left at teardown (the engine shutting down) die without hooks; clear parent
    // links first so no destructor walks a dead parent.
    for (auto& o : objects_) {
        o->parent_ = nullptr;
        o->children_.clear();
        for (auto& c : o->components_) c->onRoll_ = false;
    }
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, nextId_++, std::move(name)));
    GameObject& ref = *obj;
    ref.order_ = nextOrder_++;
    // The vector owns pointers, so the returned reference stays good when objects_ grows.
    objects_.push_back(std::move(obj));
    objectsChanged();
    if (parent) ref.setParent(parent);
    return ref;
}

GameObject& Scene::instantiate(const Template& tpl, Vec2 position, float rotation, GameObject* parent) {
    // Inside an outer build or instantiate this only raises the depth, and the copy loads when the
    // outermost level ends.
    beginDeferred();
    GameObject& obj = createObject(tpl.name, parent);
    if (tpl.build) tpl.build(obj);
    // Set after the builder, so these win over a position or rotation it chose, and before
    // endDeferred() so that onLoad sees them.
    obj.setPosition(position);
    obj.setRotation(rotation);
    endDeferred();
    return obj;
}

void Scene::build(const std::function<void(Scene&)>& builder) {
    beginDeferred();
    builder(*this);
    endDeferred();
}

void Scene::beginDeferred() {
    // Only the outermost level marks the start. With 5 objects present, deferStart_ is 5 and
    // everything from index 5 on loads at the end.
    if (deferDepth_++ == 0) deferStart_ = objects_.size();
}

void Scene::endDeferred() {
    assert(deferDepth_ > 0);
    if (--deferDepth_ > 0) return;
    // Everything made while hooks were held back now loads, in creation order. Load hooks may
    // make more objects; those load on their own as they are made.
    std::vector<ObjectRef> made;
    // Copied into handles first, since hooks can grow objects_ during the loop below.
    for (size_t i = deferStart_; i < objects_.size(); ++i) made.emplace_back(objects_[i].get());
    for (auto& r : made)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) awakenObject(*o);
}

void Scene::awakenObject(GameObject& o) {
    if (o.destroyed_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // A hook may have deactivated the object; the rest wait for its next activation.
        if (!o.activeInHierarchy()) return;
        Component& c = *o.components_[i];
        if (!c.loaded_) {
            // Set before the hook: if onLoad attaches another component, awakenObject runs again
            // on this object and must not load this one twice.
            c.loaded_ = true;
            c.onLoad();
            if (!c.started_) pendingStart_.emplace_back(&c);
            mayStartMore();
        }
        // Tested afresh because onLoad may have disabled the component or deactivated the object.
        if (c.enabled_ && !c.enabledHookRan_ && o.activeInHierarchy()) c.runEnable();
    }
}

void Scene::awakenSubtree(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    awakenObject(o);
    auto children = o.children_;  // hooks may re-parent
    // A child switched off itself stays asleep, with all below it.
    for (auto* ch : children)
        if (ch->activeSelf_) awakenSubtree(*ch);
}

void Scene::sleepSubtree(GameObject& o) {
    for (auto& c : o.components_) {
        // onDisable is paired with an enable that ran, but sequences stop either way.
        if (c->enabledHookRan_) c->runDisable();
        c->stopAllSequences();
    }
    auto children = o.children_;
    for (auto* ch : children)
        if (ch->activeSelf_) sleepSubtree(*ch);
}

void Scene::componentAttached(Component& c) {
    // Listed even when its hooks must wait, because the hook lists hold components in any state.
    listHooks(c);
    if (deferring() || unloading_) return;
    GameObject& o = c.gameObject();
    if (o.activeInHierarchy()) awakenObject(o);
}

void Scene::startPending() {
    if (walkedAt_ == mayStart_) return;
    walkedAt_ = mayStart_;  // a hook below that switches something on asks for another walk
    // onStart may instantiate objects whose components join the list; walk by index.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // An entry that is disabled or inactive is passed over and stays in the list for a later
        // walk.
        if (!c || c->started_ || !c->isActiveAndEnabled() || c->gameObject().destroyed_) continue;
        c->started_ = true;
        c->onStart();
    }
    // Erased only after the walk, as removing entries during it would shift the indexes.
    std::erase_if(pendingStart_, [](const ComponentRef<Component>& r) {
        Component* c = r.get();
        return !c || c->started_;
    });
}

const std::vector<GameObject*>& Scene::tagged(const std::string& tag) const {
    // A tag asked for the first time gets version ~0, which does not match, so its list is built
    // here. Later calls refill the same vector, so a held reference sees its contents change.
    Tagged& t = tagged_[tag];
    if (t.version != objectsVersion_) {
        t.version = objectsVersion_;
        t.objects.clear();
        for (auto& o : objects_)
            if (o->tag_ == tag) t.objects.push_back(o.get());
    }
    return t.objects;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    // Activity and destruction do not renew the tag lists, so both are checked at each lookup.
    for (GameObject* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void Scene::findAllWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
    out.clear();
    for (GameObject* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
}

void Scene::destroy(GameObject& object, float delay) {
    if (object.destroyed_) return;
    if (delay <= 0.0f) {
        // A second request before the flush is dropped, so an object is queued once.
        if (object.destroyPending_) return;
        object.destroyPending_ = true;
        destroyQueue_.emplace_back(&object);
    } else {
        delayed_.push_back({engine_->time().time() + delay, ObjectRef(&object)});
    }
}

void Scene::keepAcrossLoads(GameObject& object) {
    assert(!object.parent_ && "only a root object can be kept across scene loads");
    object.survivesLoads_ = true;
}

void Scene::flushDestroyed() {
    const double now = engine_->time().time() + Time::kTimerSlack;
    // destroy() without a delay adds to destroyQueue_ only, so delayed_ does not change under this
    // loop.
    for (auto& d : delayed_)
        if (d.time <= now)
            if (GameObject* o = d.object.get()) destroy(*o);
    std::erase_if(delayed_, [&](const Delayed& d) { return d.time <= now || !d.object; });

    // onDestroy hooks may ask for more destruction; keep going until nothing is queued.
    bool any = false;
    while (!destroyQueue_.empty()) {
        // Taken out whole, so that requests made by hooks land in a fresh queue for the next
        // round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue)
            if (GameObject* o = r.get()) {
                destroyNow(*o);
                any = true;
            }
    }
    if (!any) return;
    // These lists hold bare pointers and the test reads the component's object, so they must be
    // purged before objects_ frees the dead.
    for (HookList& h : hookLists_)
        std::erase_if(h.components, [](const Component* c) { return c->gameObject().destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    objectsChanged();
}

void Scene::teardown(GameObject& o) {
    if (o.destroyed_) return;
    // Set before the hooks, so lookups made by them skip this object and a nested teardown returns
    // at once.
    o.destroyed_ = true;
    for (auto& c : o.components_) {
        c->stopAllSequences();
        if (c->enabledHookRan_) c->runDisable();
        if (c->loaded_) c->onDestroy();
        c->stopAllSequences();  // onDestroy must not leave sequences behind
    }
}

void Scene::destroyNow(GameObject& root) {
    // Collect the subtree first: hooks may re-parent.
    std::vector<GameObject*> subtree{&root};
    // The list grows while it is walked, giving parents before children: a root with A and B, and
    // A1 under A, yields root, A, B, A1.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto* o : subtree) teardown(*o);
    // Only the root needs unlinking from a living parent; the rest of the subtree dies with it.
    if (root.parent_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
}

std::vector<std::unique_ptr<GameObject>> Scene::unload(bool keepSurvivors) {
    unloading_ = true;
    delayed_.clear();
    destroyQueue_.clear();
    // The root's flag decides for its whole tree, so a child of a kept root survives too.
    auto kept = [keepSurvivors](const GameObject& o) {
        const GameObject* r = &o;
        while (r->parent_) r = r->parent_;
        return keepSurvivors && r->survivesLoads_;
    };
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!kept(*objects_[i])) teardown(*objects_[i]);
    // Objects made by hooks during the unload die with the scene.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!kept(*objects_[i]) && !objects_[i]->destroyed_) teardown(*objects_[i]);
    std::vector<std::unique_ptr<GameObject>> survivors;
    for (auto& o : objects_)
        if (kept(*o)) {
            // Back on the next scene's rolls when it adopts them.
            for (auto& c : o->components_)
                if (c->onRoll_) leaveRoll(*c);
            // Only ownership moves; the object stays where it is, so kept() can still follow
            // parent_ from children later in the list.
            survivors.push_back(std::move(o));
        }
    // Moved-out entries are null and must go before the loop below reads through them.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    objectsChanged();
    // Break links into dead objects before they are freed.
    for (auto& o : objects_) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    objects_.clear();
    objectsChanged();
    pendingStart_.clear();
    // Survivors leave these lists as well; adopt() lists them again in the next scene.
    for (HookList& h : hookLists_) h.components.clear();
    unloading_ = false;
    return survivors;
}

const std::vector<Component*>& Scene::rollOf(int kind) const {
    // Gives callers a real, empty list for a kind that no component has joined, or a negative one.
    static const std::vector<Component*> none;
    return kind >= 0 && static_cast<size_t>(kind) < rolls_.size() ? rolls_[kind] : none;
}

void Scene::joinRoll(Component& c) {
    if (rolls_.size() <= static_cast<size_t>(c.rollKind_)) rolls_.resize(c.rollKind_ + 1);
    auto& roll = rolls_[c.rollKind_];
    c.rollIndex_ = roll.size();
    c.onRoll_ = true;
    roll.push_back(&c);
}

void Scene::leaveRoll(Component& c) {
    auto& roll = rolls_[c.rollKind_];
    assert(c.rollIndex_ < roll.size() && roll[c.rollIndex_] == &c);
    // The last entry fills the gap, so leaving takes constant time but loses order: when A leaves
    // [A, B, C], C moves to slot 0 and the roll is [C, B].
    roll[c.rollIndex_] = roll.back();
    roll[c.rollIndex_]->rollIndex_ = c.rollIndex_;
    roll.pop_back();
    c.onRoll_ = false;
}

size_t Scene::hookListIndex(uint8_t hook) {
    for (size_t i = 0; i < std::size(kListedHooks); ++i)
        if (kListedHooks[i] == hook) return i;
    assert(!"not a hook the scene lists");
    return 0;
}

void Scene::listHooks(Component& c) {
    for (size_t i = 0; i < std::size(kListedHooks); ++i) {
        if (!c.mayOverride(kListedHooks[i])) continue;
        HookList& h = hookLists_[i];
        // Comparing with the last entry is enough to notice disorder. If the last is on object 2
        // and the newcomer on object 1, its key is smaller and hooked() must sort.
        if (!h.components.empty() && creationKey(*h.components.back()) > creationKey(c)) h.sorted = false;
        h.components.push_back(&c);
    }
}

const std::vector<Component*>& Scene::hooked(uint8_t hook) {
    HookList& h = hookLists_[hookListIndex(hook)];
    // Sorting is put off until the list is asked for. It works in place, so asking again during a
    // walk may reorder the list being walked.
    if (!h.sorted) {
        std::sort(h.components.begin(), h.components.end(),
                  [](const Component* a, const Component* b) { return creationKey(*a) < creationKey(*b); });
        h.sorted = true;
    }
    return h.components;
}

// The object's order fills the high bits and the component's index the low 24, so order 3 with
// index 2 gives 3 * 16777216 + 2 = 50331650.
uint64_t Scene::creationKey(const Component& c) {
    // 2^40 objects a scene and 2^24 components an object are far beyond any scene.
    return c.gameObject().order_ << 24 | c.indexInObject_;
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> kept) {
    // Kept objects were made before anything of the new scene, so they go first.
    for (auto& o : kept) {
        o->scene_ = this;
        // Numbers from the old scene mean nothing here. Adopt before creating objects, or the new
        // numbers would disagree with the place at the front of objects_.
        o->order_ = nextOrder_++;
    }
    for (auto& o : kept)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // unload() emptied the old waiting list, so a component loaded but not started must
            // queue again; one not yet loaded queues when it wakes.
            if (c.loaded_ && !c.started_) pendingStart_.emplace_back(&c);
            mayStartMore();
            // Only components whose enable hook has run belong on a roll.
            if (c.enabledHookRan_ && c.rollKind_ >= 0) joinRoll(c);
            listHooks(c);
        }
    objects_.insert(objects_.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    objectsChanged();
}

}  // namespace engine
