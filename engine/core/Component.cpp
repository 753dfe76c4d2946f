/*
 * Ties a component to its object and its enabled state, and hands routines and delayed calls to
 * World, which runs them. Attach has to come before transform, name, tag and CompareTag, since
 * they use the object pointer without a check. CallByName resolves a name to code, looking at
 * registered functions before the operations from Describe.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// TypeName dereferences its pointer unchecked, so the pointer starts at this string until Attach
// supplies another.
const std::string kUnnamed = "Component";
}

Component::Component() : typeName_(&kUnnamed) {}
Component::~Component() = default;

// Keeps the address of typeName, not a copy, so that string must outlive the component. Null
// leaves the present name.
void Component::Attach(GameObject* go, const std::string* typeName, uint32_t hooks) {
    gameObject_ = go;
    if (typeName) typeName_ = typeName;
    life_.hooks = hooks;
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

// Setting the current value again does nothing, so the enable and disable steps aren't repeated.
// The flag changes before World is called, so code run from there already sees the new state.
void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    GameObject::BumpHierarchyVersion();
    // On an inactive object only the flag is stored; World isn't told.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    auto& w = World::Get();
    if (on)
        w.EnableComponent(this);
    else
        w.DisableComponent(this, false);
}

void Component::Describe(Fields&) {}

Coroutine Component::StartCoroutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(Coroutine c) { World::Get().StopRoutine(c); }
void Component::StopAllCoroutines() { World::Get().StopRoutinesOf(this); }

void Component::RegisterInvokable(const std::string& name, std::function<void()> fn) {
    // Registering a name again replaces its function, so each name has one entry.
    for (auto& [n, f] : invokables_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    invokables_.emplace_back(name, std::move(fn));
}

bool Component::CallByName(const std::string& name) {
    for (auto& [n, f] : invokables_)
        if (n == name) {
            f();
            return true;
        }
    int arity = -1;
    // An operation that takes arguments counts as not found, since there are none to pass.
    if (HasOperation(*this, name, &arity) && arity == 0) {
        CallOperation(*this, name, {});
        return true;
    }
    return false;
}

// The rate of -1 takes the place of a repeat interval for a call that runs once.
void Component::Invoke(const std::string& name, float delay) { World::Get().AddInvoke(this, name, delay, -1); }
void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
    World::Get().AddInvoke(this, name, delay, rate);
}
void Component::CancelInvoke(const std::string& name) { World::Get().CancelInvokes(this, &name); }
void Component::CancelInvoke() { World::Get().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return World::Get().IsInvoking(this, &name); }
bool Component::IsInvoking() const { return World::Get().IsInvoking(this, nullptr); }

}  // namespace engine
