#pragma once
#include <deque>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/audio/IPoolable.h"

namespace Tallowby::PoolSystem {

// A free copy of another component type was asked for as T.
struct InvalidCastError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The copies of one poolable type: free ones in the order they came back, and
// a count (as a queue) of those handed out.
class Pool {
public:
    std::deque<engine::Ref<IPoolable>> inActives;
    std::deque<engine::Ref<IPoolable>> actives;
    // Holder object standing for the pool's own scene (CreateScene), empty otherwise.
    engine::Ref<engine::GameObject> scene;

    // A free copy exists (copies destroyed meanwhile, e.g. with their scene, are dropped).
    bool IsDataAvailable();
    void AddItemToListActive(IPoolable* p);
    void AddItemToListInactive(IPoolable* p);
    // The oldest free copy as T; InvalidCastError (and the copy stays free) when it is not a T.
    template <class T>
    T* GetAvailableInActives() {
        if (!IsDataAvailable()) return nullptr;
        T* t = dynamic_cast<T*>(inActives.front().Get());
        if (!t) throw InvalidCastError("Specified cast is not valid.");
        inActives.pop_front();
        return t;
    }
    void RemoveActive();
    // A holder named after the object's pool type that outlives scene changes.
    void CreateScene(IPoolable* nameScene);
    void MoveObjectToScene(engine::GameObject* object);
    void Dispose();
};

}  // namespace Tallowby::PoolSystem
