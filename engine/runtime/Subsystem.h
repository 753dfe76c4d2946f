#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// An engine system (physics, navigation, audio, rendering, UI...) plugged into the
// frame loop. Each registers itself; the runtime creates one of each.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnStart(Runtime&) {}
    virtual void OnInput(float /*dt*/) {}      // first thing each frame
    virtual void OnFixedStep(float /*dt*/) {}  // after FixedUpdate: simulation and its callbacks
    virtual void OnAnimate(float /*dt*/) {}    // after LateUpdate
    virtual void OnAudio(float /*dt*/) {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnStop() {}
};

class SubsystemRegistry {
public:
    struct Entry {
        std::string name;
        int order;  // lower runs first within each phase
        std::function<std::unique_ptr<Subsystem>()> create;
    };
    static void Register(Entry e);
    static std::vector<Entry> Entries();  // sorted by order
};

template <class T>
struct SubsystemRegistrar {
    SubsystemRegistrar(const char* name, int order) {
        SubsystemRegistry::Register({name, order, [] { return std::unique_ptr<Subsystem>(new T()); }});
    }
};

}  // namespace engine

#define WM_REGISTER_SUBSYSTEM(Type, Name, Order) \
    static const ::engine::SubsystemRegistrar<Type> WM_SUBSYS_CONCAT_(wmSubsystem_, __LINE__)(Name, Order)
#define WM_SUBSYS_CONCAT_(a, b) WM_SUBSYS_CONCAT2_(a, b)
#define WM_SUBSYS_CONCAT2_(a, b) a##b
