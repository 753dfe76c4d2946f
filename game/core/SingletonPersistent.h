#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Assets::Scripts {

// A manager that outlives scene changes (when its object has no parent).
// Entering its scene again keeps the first instance: the new copy destroys itself.
template <class T>
class SingletonPersistent : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }
    static bool IsInstanced() { return instance_.Get() != nullptr; }

protected:
    // Derived classes that override Awake call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance_)
            instance_.Reset(self);
        else if (instance_.Get() != self) {
            // The scene's bindings to this copy go to the first one instead.
            engine::Object::SetStandIn(this, instance_.Get());
            engine::Object::Destroy(gameObject());
        }
        if (!gameObject()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Assets::Scripts
