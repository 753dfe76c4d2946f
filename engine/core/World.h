#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// The life cycle of objects and components: activation, the per-frame hook lists,
// Start, routines, delayed calls and deferred destruction. One per runtime.
class World {
public:
    World();
    ~World();
    static World& Get();
    static World* TryGet();

    // Activation (called by GameObject / Component).
    void ActivateComponents(GameObject* go);
    void DeactivateComponents(GameObject* go);
    void OnComponentAdded(Component* c);
    void EnableComponent(Component* c);
    // Runs OnDisable. Routines stop only when the object goes inactive or is destroyed.
    void DisableComponent(Component* c, bool stopRoutines);

    // Frame phases, in the order the runtime calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunFixedRoutines();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void ProcessDestroyQueue();

    // Destruction.
    void QueueDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    // Removes a whole object tree at once (scene unload), running OnDisable and OnDestroy.
    void DestroyTreeNow(std::unique_ptr<GameObject> root);

    // Routines.
    Coroutine StartRoutine(Component* owner, Routine routine);
    uint64_t StartChild(Routine child);
    void StopRoutine(Coroutine c);
    void StopRoutinesOf(Component* owner);
    size_t RoutineCount() const { return liveRoutines_; }

    // Delayed calls.
    void AddInvoke(Component* owner, const std::string& name, float delay, float rate);
    void CancelInvokes(Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string* name) const;

    // Runs fn, logging any exception with the component and object names; false when it threw.
    static bool Guard(Component* c, const char* hook, const std::function<void()>& fn);
    template <class F>
    static bool GuardCall(Component* c, const char* hook, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportException(c, hook, e.what());
        } catch (...) {
            ReportException(c, hook, "unknown exception");
        }
        return false;
    }
    static void ReportException(Component* c, const char* hook, const char* what);

    // Application events reach every active component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

private:
    struct HookList {
        std::vector<Component*> items;
        int iterating = 0;
        bool holes = false;
    };
    struct RoutineEntry;
    struct InvokeEntry;

    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void RunList(int which, void (Component::*hook)(), const char* name);
    void Compact(int which);
    void ResumeRoutine(RoutineEntry* e);
    void FinishRoutine(RoutineEntry* e);
    void CompactRoutines();
    bool WaitSatisfied(RoutineEntry* e, bool fixedPhase);
    void RunRoutinePhase(bool fixedPhase);

    HookList lists_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<RoutineEntry*> running_;
    size_t liveRoutines_ = 0;
    uint64_t nextRoutineId_ = 1;
    int routineIterating_ = 0;
    std::vector<InvokeEntry> invokes_;
    struct DestroyEntry {
        Ref<Object> obj;
        double time;
    };
    std::vector<DestroyEntry> destroyQueue_;
};

}  // namespace engine
