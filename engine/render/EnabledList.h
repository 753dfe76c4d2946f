#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The enabled components of one kind, kept by their OnEnable/OnDisable so the
// renderer does not walk the whole hierarchy every frame.
template <class T>
class EnabledList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* t) { Items().push_back(t); }
    static void Remove(T* t) {
        auto& v = Items();
        auto it = std::find(v.begin(), v.end(), t);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    }
};

}  // namespace engine
