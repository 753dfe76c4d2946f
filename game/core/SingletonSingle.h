#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Assets::Scripts {

// A manager that lives and dies with its play scene. The first one created
// registers; a later copy destroys its own object.
template <class T>
class SingletonSingle : public engine::Component {
public:
    // The registered instance, or nullptr once its object is gone.
    static T* Instance() { return instance_.Get(); }
    static bool IsInstanced() { return instance_.Get() != nullptr; }

protected:
    // Derived classes that override Awake call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance_) {
            instance_.Reset(self);
            return;
        }
        if (instance_.Get() != self) engine::Object::Destroy(gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Assets::Scripts
