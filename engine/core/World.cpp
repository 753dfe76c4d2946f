/*
 * Takes components from Awake to OnDestroy, calls their per-frame hooks, steps their coroutines
 * and named delayed calls, and frees objects queued for destruction. Enabling a component first
 * queues its Start; RunStarts then places it in the update lists that RunList walks. The Life()
 * record on each component ties these parts together, holding its lifecycle flags, its list
 * positions and its count of unfinished routines. Hooks may call back into the World at almost any
 * point, so flags are set before a hook runs, and entries are marked or left as holes and swept
 * once the walk is over.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
World* g_world = nullptr;
constexpr int kListUpdate = 0, kListFixed = 1, kListLate = 2;
// Indexed by the kList constants, so the order here must match them: entry 0 is the hook bit for
// the update list, 1 for fixed, 2 for late.
constexpr uint32_t kListBits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
}  // namespace

// One started coroutine. The entry owns the coroutine frame in h until FinishRoutine destroys it;
// the entry itself stays in routines_ until CompactRoutines sweeps it, so raw pointers to it hold
// while routines run.
struct World::RoutineEntry {
    uint64_t id = 0;
    Routine::Handle h;
    Ref<Component> owner;
    // Used only to compare identities, never dereferenced, so it still matches the owner's
    // routines when the reference no longer resolves.
    Component* ownerRaw = nullptr;
    uint64_t parent = 0;
    // True while the coroutine body is on the call stack. Its frame must not be destroyed then, so
    // a stop only sets the stopped flag and ResumeRoutine finishes the routine once control
    // returns.
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// One delayed call by method name. A rate above zero makes it repeat; otherwise it is cancelled as
// it fires. Cancelled entries stay in place until RunRoutines erases them.
struct World::InvokeEntry {
    Ref<Component> owner;
    const Component* ownerRaw;
    std::string name;
    double time;
    float rate;
    bool cancelled = false;
};

World::World() { g_world = this; }
World::~World() {
    for (auto& e : routines_)
        if (e->h) e->h.destroy();
    // A world constructed later has already replaced the pointer, and destroying the older one
    // must not clear it.
    if (g_world == this) g_world = nullptr;
}
World& World::Get() { return *g_world; }
World* World::TryGet() { return g_world; }

// ---- routines' view of the clock ----
namespace detail {
int64_t CurrentFrame() { return Time::frameCount; }
double CurrentTime() { return Time::timeAsDouble; }
double CurrentRealtime() { return Time::RealtimeAsDouble(); }
uint64_t StartChildRoutine(Routine child) { return World::Get().StartChild(std::move(child)); }
}  // namespace detail

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    // The child runs to its first suspension right here, before the awaiting routine suspends. The
    // awaiter carries the id that StartChild returns, which is 0 if the child has already
    // finished.
    return ChildAwaiter{detail::StartChildRoutine(std::move(child))};
}
void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // Here h is the awaiting parent. Polling never satisfies a Child wait; FinishRoutine compares
    // this id with the finishing child's and resumes the parent.
    h.promise().wait.kind = RoutineWait::Kind::Child;
    h.promise().wait.child = id;
}

// ---- exceptions ----
void World::ReportException(Component* c, const char* hook, const char* what) {
    std::string who = c ? c->TypeName() : std::string("?");
    std::string obj = c && c->gameObject() ? c->gameObject()->Path() : std::string("?");
    Debug::LogError("Exception in " + who + "." + hook + " on '" + obj + "': " + what);
}

bool World::Guard(Component* c, const char* hook, const std::function<void()>& fn) { return GuardCall(c, hook, fn); }

// ---- activation ----
void World::ActivateComponents(GameObject* go) {
    // Two passes, so that components already on the object are all awake before the first
    // OnEnable. Both loops go by index and reread the size because a hook may add components to
    // the same object.
    auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->Life().awoken && !c->IsDestroyPending()) {
            c->Life().awoken = true;
            GuardCall(c, "Awake", [c] { c->Awake(); });
        }
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        // An earlier OnEnable in this loop may have deactivated the object, in which case the rest
        // must not be enabled.
        if (!go->activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (c->enabled() && !c->Life().enabledCalled && !c->IsDestroyPending()) EnableComponent(c);
    }
}

void World::DeactivateComponents(GameObject* go) {
    auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->Life().enabledCalled) DisableComponent(c, true);
        else StopRoutinesOf(c);  // a disabled component's routines still end with its object
    }
}

void World::OnComponentAdded(Component* c) {
    if (!c->Life().awoken) {
        c->Life().awoken = true;
        GuardCall(c, "Awake", [c] { c->Awake(); });
    }
    // Tested after Awake, which may itself have changed the enabled state or the object's
    // activity.
    if (c->enabled() && c->gameObject()->activeInHierarchy() && !c->Life().enabledCalled) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    if (c->Life().enabledCalled) return;
    if (!c->Life().awoken) {
        c->Life().awoken = true;
        GuardCall(c, "Awake", [c] { c->Awake(); });
    }
    // Set before the hook so that an OnEnable which disables its own component gets through
    // DisableComponent's check, which does nothing while this flag is false.
    c->Life().enabledCalled = true;
    GuardCall(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->Life().enabledCalled) return;  // it disabled itself
    // The first enable only queues Start, and RunStarts adds the component to the lists
    // afterwards, so no update hook runs before Start. Once started, a component that is enabled
    // again joins the lists directly.
    if (!c->Life().started) {
        if (!c->Life().startPending) {
            c->Life().startPending = true;
            pendingStarts_.emplace_back(c);
        }
    } else {
        AddToLists(c);
    }
}

void World::DisableComponent(Component* c, bool stopRoutines) {
    if (!c->Life().enabledCalled) return;
    // Cleared first, so a nested disable from OnDisable returns at once and the hook runs once per
    // enable. With stopRoutines false, the component's coroutines carry on while it is disabled.
    c->Life().enabledCalled = false;
    RemoveFromLists(c);
    GuardCall(c, "OnDisable", [c] { c->OnDisable(); });
    if (stopRoutines) StopRoutinesOf(c);
}

void World::AddToLists(Component* c) {
    auto& life = c->Life();
    for (int k = 0; k < 3; ++k) {
        // Components join only the lists whose hook bits they carry. An index of -1 means not
        // listed, so adding twice has no effect.
        if (!(life.hooks & kListBits[k]) || life.listIndex[k] >= 0) continue;
        life.listIndex[k] = static_cast<int>(lists_[k].items.size());
        lists_[k].items.push_back(c);
    }
}

void World::RemoveFromLists(Component* c) {
    auto& life = c->Life();
    for (int k = 0; k < 3; ++k) {
        int idx = life.listIndex[k];
        if (idx < 0) continue;
        auto& list = lists_[k];
        life.listIndex[k] = -1;
        // During a walk the slot becomes a hole, because moving another component into it could
        // make the walk skip that one or run it twice.
        if (list.iterating) {
            list.items[idx] = nullptr;
            list.holes = true;
        } else {
            // Outside a walk the last item fills the gap, which is quick but changes the order:
            // removing A from [A, B, C] gives [C, B], and C's index becomes 0. When c is itself
            // last, its index must stay at the -1 set above.
            Component* last = list.items.back();
            list.items[idx] = last;
            if (last != c) last->Life().listIndex[k] = idx;
            list.items.pop_back();
        }
    }
}

void World::Compact(int which) {
    auto& list = lists_[which];
    // iterating counts nested walks, so holes are closed only after the outermost one ends. The
    // order of the rest is kept: [A, null, C, null, E] becomes [A, C, E] with indices 0, 1 and 2.
    if (!list.holes || list.iterating) return;
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->Life().listIndex[which] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

// ---- frame phases ----
void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Ref<Component>> batch;
    // Swapped out because Start may enable other components, which append to pendingStarts_; those
    // wait for the next RunStarts call.
    batch.swap(pendingStarts_);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c) continue;
        c->Life().startPending = false;
        // A component disabled before its turn keeps started false, and with startPending now
        // cleared the next enable queues it again.
        if (!c->Life().enabledCalled || c->Life().started) continue;
        c->Life().started = true;
        GuardCall(c, "Start", [c] { c->Start(); });
        // Start may have disabled the component, so it joins the lists only if it is still
        // enabled.
        if (c->Life().enabledCalled) AddToLists(c);
    }
}

void World::RunList(int which, void (Component::*hook)(), const char* name) {
    auto& list = lists_[which];
    ++list.iterating;
    // The count is fixed up front, so components added by a hook first run in the next pass.
    // Access is by index because such an addition can reallocate the vector. An exception is
    // reported for its component and the walk goes on.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            ReportException(c, name, e.what());
        } catch (...) {
            ReportException(c, name, "unknown exception");
        }
    }
    --list.iterating;
    Compact(which);
}

void World::RunFixedUpdate() { RunList(kListFixed, &Component::FixedUpdate, "FixedUpdate"); }
void World::RunUpdate() { RunList(kListUpdate, &Component::Update, "Update"); }
void World::RunLateUpdate() { RunList(kListLate, &Component::LateUpdate, "LateUpdate"); }

// ---- routines ----
Coroutine World::StartRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" +
                        (owner && owner->gameObject() ? owner->gameObject()->name : std::string("?")) +
                        "' is inactive!");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->h = routine.Release();
    e->owner.Reset(owner);
    e->ownerRaw = owner;
    ++owner->Life().routines;
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    ++liveRoutines_;
    uint64_t id = raw->id;
    ResumeRoutine(raw);
    return Coroutine{id};
}

uint64_t World::StartChild(Routine child) {
    if (!child) return 0;
    // The innermost routine being resumed is the one awaiting this child. The child takes over its
    // owner, so StopRoutinesOf finds parent and child alike by ownerRaw.
    RoutineEntry* parent = running_.empty() ? nullptr : running_.back();
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->h = child.Release();
    if (parent) {
        e->owner = parent->owner;
        e->ownerRaw = parent->ownerRaw;
        e->parent = parent->id;
        if (Component* o = e->owner.Get()) ++o->Life().routines;
    }
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    ++liveRoutines_;
    uint64_t id = raw->id;
    ResumeRoutine(raw);
    // A child that ended during its first resume found its parent still running and could not wake
    // it. Returning 0 instead of its id tells the parent's awaiter so.
    return raw->finished ? 0 : id;
}

void World::ResumeRoutine(RoutineEntry* e) {
    if (e->finished || e->stopped) return;
    e->h.promise().wait = RoutineWait{};
    e->running = true;
    // running_ is a stack: a child started inside this resume finds its parent at the back, and
    // CompactRoutines erases nothing until the stack is empty.
    running_.push_back(e);
    e->h.resume();
    running_.pop_back();
    e->running = false;
    // The promise is read after the body may have ended, so the coroutine must stay suspended at
    // its final point rather than free its own frame.
    auto& p = e->h.promise();
    if (p.exception) {
        try {
            std::rethrow_exception(p.exception);
        } catch (const std::exception& ex) {
            ReportException(e->owner.Get(), "coroutine", ex.what());
        } catch (...) {
            ReportException(e->owner.Get(), "coroutine", "unknown exception");
        }
        p.exception = nullptr;
        FinishRoutine(e);
        return;
    }
    // Also handles a routine that was stopped while its body was running, since StopRoutine could
    // only mark it.
    if (e->stopped || e->h.done()) FinishRoutine(e);
}

void World::FinishRoutine(RoutineEntry* e) {
    if (e->finished) return;
    e->finished = true;
    if (e->h) {
        e->h.destroy();
        e->h = {};
    }
    --liveRoutines_;
    if (Component* o = e->owner.Get()) --o->Life().routines;
    // A routine that ran to its end or threw wakes its parent within this same call. A stopped one
    // does not.
    if (e->parent && !e->stopped) {
        for (auto& other : routines_) {
            RoutineEntry* p = other.get();
            // The parent is resumed only if it is suspended on this very child; a parent still
            // running has not stored its wait yet.
            if (p->id == e->parent && !p->finished && !p->stopped && !p->running &&
                p->h.promise().wait.kind == RoutineWait::Kind::Child && p->h.promise().wait.child == e->id) {
                ResumeRoutine(p);
                // The resumed parent may have started routines and reallocated routines_, so the
                // loop must not touch its iterator again.
                break;
            }
        }
    }
}

void World::StopRoutine(Coroutine c) {
    if (!c.id) return;
    for (auto& e : routines_) {
        if (e->id != c.id || e->finished) continue;
        e->stopped = true;
        if (!e->running) FinishRoutine(e.get());
        // Children of a stopped routine stop too.
        for (auto& ch : routines_)
            if (ch->parent == c.id && !ch->finished) StopRoutine(Coroutine{ch->id});
        return;
    }
}

void World::StopRoutinesOf(Component* owner) {
    // The count covers unfinished routines only, which spares components without any the scan over
    // all entries.
    if (owner->Life().routines <= 0) return;
    for (auto& e : routines_) {
        if (e->finished || e->ownerRaw != owner) continue;
        e->stopped = true;
        if (!e->running) FinishRoutine(e.get());
    }
}

// Tells whether a suspended routine may resume in this phase. FixedUpdate waits are met only in
// the fixed phase, the other pollable kinds only in the regular one. The frame comparison keeps a
// wait stored with the current frame from being met before the next: stored at frame 10, it can
// pass from frame 11 on.
bool World::WaitSatisfied(RoutineEntry* e, bool fixedPhase) {
    auto& w = e->h.promise().wait;
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None: return !fixedPhase;
        case K::Frame: return !fixedPhase && Time::frameCount > w.frame;
        // The small tolerance keeps rounding in the summed clock from delaying the wait by a whole
        // frame.
        case K::Seconds: return !fixedPhase && Time::frameCount > w.frame && Time::timeAsDouble >= w.until - 1e-9;
        case K::Realtime: return !fixedPhase && Time::frameCount > w.frame && Time::RealtimeAsDouble() >= w.until;
        case K::FixedUpdate: return fixedPhase;
        case K::Until:
        case K::While: {
            if (fixedPhase) return false;
            bool v = false;
            // The predicate is user code. If the guarded call reports failure, the routine is
            // marked stopped and RunRoutinePhase finishes it, so a failing condition is not tested
            // again every frame.
            if (!GuardCall(e->owner.Get(), "coroutine condition", [&] { v = w.pred(); })) {
                e->stopped = true;
                return false;
            }
            return w.kind == K::Until ? v : !v;
        }
        case K::Child: return false;
    }
    return false;
}

void World::RunRoutinePhase(bool fixedPhase) {
    ++routineIterating_;
    // Routines started during this pass lie beyond n. They have already run to their first
    // suspension and are first polled in the next phase.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->finished || e->running) continue;
        if (e->stopped) {
            FinishRoutine(e);
            continue;
        }
        if (WaitSatisfied(e, fixedPhase))
            ResumeRoutine(e);
        else if (e->stopped)
            FinishRoutine(e);
    }
    --routineIterating_;
    CompactRoutines();
}

void World::CompactRoutines() {
    // Callers further up the stack may hold raw entry pointers, so finished entries are erased
    // only when no pass is active and no routine is running.
    if (routineIterating_ || !running_.empty()) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

void World::RunFixedRoutines() { RunRoutinePhase(true); }

void World::RunRoutines() {
    RunRoutinePhase(false);
    // Delayed calls by name.
    if (invokes_.empty()) return;
    // Calls added by an invoked method wait for the next pass. Entries are reached by index, and
    // the name is copied, because such an addition can reallocate invokes_.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || Time::timeAsDouble < invokes_[i].time - 1e-9) continue;
        Component* c = invokes_[i].owner.Get();
        std::string name = invokes_[i].name;
        // Rescheduled before the call, so the method can cancel its own repetition. Each entry
        // fires at most once per pass: due at 1.0 with rate 0.5 and the clock at 2.2, it moves to
        // 1.5, and the following passes catch up one step at a time.
        if (invokes_[i].rate > 0)
            invokes_[i].time += invokes_[i].rate;
        else
            invokes_[i].cancelled = true;
        if (!c) {
            invokes_[i].cancelled = true;
            continue;
        }
        bool found = true;
        GuardCall(c, name.c_str(), [&] { found = c->CallByName(name); });
        if (!found) {
            Debug::LogError("Trying to Invoke method: " + c->TypeName() + "." + name + " couldn't be called.");
            if (i < invokes_.size()) invokes_[i].cancelled = true;
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void World::AddInvoke(Component* owner, const std::string& name, float delay, float rate) {
    // A negative delay counts as zero. The call still waits for RunRoutines to reach it and never
    // happens inside AddInvoke.
    invokes_.push_back({Ref<Component>(owner), owner, name, Time::timeAsDouble + std::max(0.f, delay), rate});
}

void World::CancelInvokes(Component* owner, const std::string* name) {
    // Only marks entries, because an invoked method may call this while RunRoutines is walking the
    // vector. A null name cancels every call of this owner.
    for (auto& e : invokes_)
        if (e.ownerRaw == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool World::IsInvoking(const Component* owner, const std::string* name) const {
    // The owner reference is checked besides the raw pointer, as a new component could occupy the
    // address of one already freed.
    for (auto& e : invokes_)
        if (!e.cancelled && e.ownerRaw == owner && e.owner && (!name || e.name == *name)) return true;
    return false;
}

// ---- destruction ----
void World::QueueDestroy(Object* obj, float delay) {
    if (!obj) return;
    // A delayed request leaves the object unmarked, so it stays in normal use until it falls due:
    // a delay of 2 at time 10 is stored as 12.
    if (delay > 0) {
        destroyQueue_.push_back({Ref<Object>(obj), Time::timeAsDouble + delay});
        return;
    }
    if (obj->destroyPending_) return;
    GameObject::BumpHierarchyVersion();  // pending components drop out of lookups at once
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::function<void(GameObject*)> mark = [&](GameObject* g) {
            // The whole subtree is marked, so a later immediate request for any child or component
            // in it returns early instead of being queued again.
            g->destroyPending_ = true;
            for (auto& c : g->Components()) c->destroyPending_ = true;
            for (size_t i = 0; i < g->childCount(); ++i) mark(g->GetChild(i));
        };
        mark(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying a Transform is not allowed; destroy its object instead.");
            return;
        }
        c->destroyPending_ = true;
    }
    // The negative time means due at the next ProcessDestroyQueue, whatever the clock says.
    destroyQueue_.push_back({Ref<Object>(obj), -1});
}

static void RunDestroyHooks(World& w, GameObject* go) {
    // OnDisable for the whole tree first, then OnDestroy, children before parents.
    std::function<void(GameObject*)> disable = [&](GameObject* g) {
        for (auto& c : g->Components()) {
            if (c->Life().enabledCalled) w.DisableComponent(c.get(), true);
            // Needed for components that were already disabled, whose routines may still be
            // running and which the call above passes over.
            w.StopRoutinesOf(c.get());
        }
        for (size_t i = 0; i < g->childCount(); ++i) disable(g->GetChild(i));
    };
    std::function<void(GameObject*)> destroy = [&](GameObject* g) {
        for (size_t i = 0; i < g->childCount(); ++i) destroy(g->GetChild(i));
        for (auto& c : g->Components()) {
            Component* raw = c.get();
            w.CancelInvokes(raw, nullptr);
            // OnDestroy is paired with Awake: a component that never woke gets neither.
            if (raw->Life().awoken) World::GuardCall(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
        }
    };
    disable(go);
    destroy(go);
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        RunDestroyHooks(*this, go);
        // The hooks above ran with the object still attached. Detaching then moves ownership into
        // this local, and the tree is freed when it goes out of scope.
        std::unique_ptr<GameObject> owned;
        if (go->parent())
            owned = go->parent()->DetachChild(go);
        else if (go->scene())
            owned = go->scene()->DetachRoot(go);
        // Unowned objects (a tree being built) are freed by their builder.
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // Repeated here because a delayed request is queued before QueueDestroy makes its own
        // Transform test.
        if (dynamic_cast<Transform*>(c)) return;
        if (c->Life().enabledCalled) DisableComponent(c, true);
        StopRoutinesOf(c);
        CancelInvokes(c, nullptr);
        if (c->Life().awoken) GuardCall(c, "OnDestroy", [c] { c->OnDestroy(); });
        // Comes last because c must not be used once its owner has removed it.
        if (GameObject* owner = c->gameObject()) owner->RemoveComponentInternal(c);
    }
}

// For callers that own the tree themselves: the hooks run while it is intact, then it is freed
// without any detaching from a parent or scene.
void World::DestroyTreeNow(std::unique_ptr<GameObject> root) {
    if (!root) return;
    RunDestroyHooks(*this, root.get());
    root.reset();
}

void World::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    std::vector<DestroyEntry> queue;
    // Swapped out so that requests made by hooks, and delayed entries put back below, collect in a
    // fresh queue and are not handled in this pass.
    queue.swap(destroyQueue_);
    std::vector<Object*> now;
    for (auto& e : queue) {
        Object* o = e.obj.Get();
        if (!o) continue;
        if (e.time < 0 || Time::timeAsDouble + 1e-9 >= e.time)
            now.push_back(o);
        else
            destroyQueue_.push_back(e);  // delayed, not due yet
    }
    // No hook has run since the pointers were collected, so they are still valid here. From now on
    // only references are kept: an object queued twice is destroyed once, and its second reference
    // then yields null.
    std::vector<Ref<Object>> refs(now.begin(), now.end());
    for (auto& r : refs) {
        Object* o = r.Get();  // a parent destroyed earlier in this batch takes its children with it
        if (!o) continue;
        // Delayed requests were not marked when they were queued, so the flag is set here before
        // the hooks run.
        o->destroyPending_ = true;
        DestroyNow(o);
    }
    // Destruction queued by OnDestroy hooks waits for the next frame's end.
}

// ---- application events ----
namespace {
template <class F>
void ForEachActiveComponent(GameObject* go, F& f) {
    // An inactive object ends the descent, so its whole subtree is left out. Components come
    // before those of child objects.
    if (!go->activeInHierarchy()) return;
    auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->enabled() && comps[i]->Life().enabledCalled) f(comps[i].get());
    for (size_t i = 0; i < go->childCount(); ++i) ForEachActiveComponent(go->GetChild(i), f);
}
}  // namespace

}  // namespace engine

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
template <class F>
static void Broadcast(F f) {
    // Targets are gathered before the first call because a hook may change scenes or the object
    // tree. Those destroyed in the meantime are skipped, but one that was merely disabled since is
    // still called.
    std::vector<Ref<Component>> targets;
    auto collect = [&](Component* c) { targets.emplace_back(c); };
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* r : s->GetRootGameObjects()) ForEachActiveComponent(r, collect);
    for (auto& r : targets)
        if (Component* c = r.Get()) f(c);
}
void World::BroadcastApplicationPause(bool paused) {
    Broadcast([paused](Component* c) { GuardCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}
void World::BroadcastApplicationFocus(bool focused) {
    Broadcast([focused](Component* c) { GuardCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}
void World::BroadcastApplicationQuit() {
    Broadcast([](Component* c) { GuardCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
}
}  // namespace engine
